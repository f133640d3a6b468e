// Test programs open the X display before the toolkit starts. Under a
// loaded Xvfb a connection is now and then refused for a moment; trying
// again a few times keeps such a moment from failing a test.
#pragma once

// True once GTK is initialised on $DISPLAY; false after several attempts.
bool OpenDisplayForTests(int& argc, char**& argv);

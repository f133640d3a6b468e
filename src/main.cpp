// The program's entry point; everything else lives in vellor_core.
#include "app/my_app.h"

wxIMPLEMENT_APP(MyApp);

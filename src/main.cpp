// The program's entry point; everything else lives in the folder libraries
// (vellor_app and the ones below it).
#include "app/my_app.h"
#include "app/program_main.h"

// The application object is made by ProgramMain, and only for the main
// window: a print from the terminal runs without it.
wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv);
}

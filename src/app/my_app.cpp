#include "app/my_app.h"

#include <wx/snglinst.h>

#include "app/app_globals.h"
#include "app/my_dialog.h"

MyApp::MyApp() = default;

MyApp::~MyApp()
{
    delete m_checker;
}

bool MyApp::OnInit()
{
    g_app = this;
    return false;
}

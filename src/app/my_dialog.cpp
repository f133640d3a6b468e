#include "app/my_dialog.h"

MyDialog::MyDialog() = default;

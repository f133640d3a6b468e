#pragma once
#include "print/page.h"
#include "settings/../platform/files.h"
#include "settings/table.h"

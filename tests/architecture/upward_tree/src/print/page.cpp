#include "print/page.h"
#include "../settings/table.h"
#include "settings/table.h"
#include <jobs/job.h>
#include <wx/dc.h>
#include "platform/files.h"

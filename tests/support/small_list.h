#pragma once

#include "platform/report/report_document.h"

namespace pentarix::test {

// A one-column list report small enough to write in a moment: for the tests
// of where and how a PDF is saved, not of what it shows.
report::ReportDocument smallList();

} // namespace pentarix::test

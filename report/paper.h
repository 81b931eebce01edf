#pragma once

#include <QPageSize>

class QLocale;

namespace ombrelix::report {

// The paper the report goes on unless the printer dialog chooses another: US Letter in the
// territories where it is the usual size, A4 everywhere else (and for the C locale).
QPageSize ReportPaper(const QLocale& locale);

} // namespace ombrelix::report

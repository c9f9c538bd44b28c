#pragma once

#include <QLocale>

namespace nexor::i18n {

// The language of the running application, set once at start-up by the host and the module:
// Qt's own texts (file and print dialogs, key names) in Brazilian Portuguese when Qt's
// translations are installed, and numbers and dates in the system's locale, or in Brazilian
// Portuguese, the ERP's home, when the system names none (the C or POSIX locale).
// Safe to call more than once.
void setUpApplicationLanguage();

// The locale for numbers and dates on a system whose locale is system.
QLocale applicationLocale(const QLocale &system);

} // namespace nexor::i18n

#pragma once

// Qt's own texts (the file and print dialogs, the message boxes' buttons,
// the standard context menus) in the programs' language, from Qt's
// translations folder (Debian's package qt6-translations-l10n).

#include <QString>

class QCoreApplication;
class QTranslator;

namespace tavo {

// The language the programs speak.
inline const QString kProgramLanguage = QStringLiteral("nl");

// Installs Qt's translation for `language` on the application (the
// translator is the application's; deleting it takes the texts back). Null
// when no translation file for it was found: Qt's dialogs then speak English.
QTranslator* LoadQtTranslation(QCoreApplication& application, const QString& language = kProgramLanguage);

} // namespace tavo

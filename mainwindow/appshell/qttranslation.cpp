#include "mainwindow/appshell/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavo {

QTranslator* LoadQtTranslation(QCoreApplication& application, const QString& language)
{
    // "qtbase" holds the texts of Qt's widgets and dialogs; the translator
    // lives as long as the application.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace tavo

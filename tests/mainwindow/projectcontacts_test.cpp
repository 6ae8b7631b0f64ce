// The contact panel of the running program on the demo data follows the
// project: its contacts are asked of the server once when the program opens
// its last project, and once at each switch, with the panel set to the
// project's own contacts or to all of them, after the project's owner is
// known.

#include "mainwindow/demoprogram.h"

#include "communication/contactpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "platform/dataset.h"
#include "support/keys.h"
#include "support/privatedb.h"
#include "support/statementlog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

using namespace tavo;

namespace {

// On a server of the test's own, whose statement log the test reads.
using ProjectContactsTest = tavotest::OnPrivateDbServer<tavotest::DemoProgramTest>;

// The names in the contact grid, top to bottom, as the user reads them.
QStringList contactNames(const TContactPanel& panel)
{
    const TDBGrid* grid = panel.Grid();
    int column = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnField(i) && grid->ColumnField(i)->FieldName() == QLatin1String("naam1"))
            column = i;
    QStringList names;
    if (column < 0)
        return names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, column).data().toString();
    return names;
}

void chooseProject(TFormPIndex& form, const QString& number)
{
    QApplication::setActiveWindow(&form);
    QLineEdit* edit = form.findChild<TVekComboboxList*>("ComboBoxListPrnr")->lineEdit();
    edit->setFocus(Qt::MouseFocusReason);
    edit->clear();
    tavotest::keyClicks(edit, number);
    QApplication::processEvents();
}

// Whether the contacts were asked for after the project's row, which names
// the project's owner (whose colleagues are among its contacts).
bool contactsReadAfterTheOwner(const tavotest::ServerStatementLog& log)
{
    const QStringList ran = log.statements("select");
    qsizetype owner = -1;
    for (qsizetype i = 0; i < ran.size(); ++i) {
        if (ran[i].startsWith("SELECT * FROM projstat WHERE prnr", Qt::CaseInsensitive))
            owner = i;
        else if (ran[i].startsWith("select * from adres", Qt::CaseInsensitive))
            return owner >= 0;
    }
    return false;
}

} // namespace

TEST_F(ProjectContactsTest, AProjectsContactsAreReadOnceWhenItOpens)
{
    tavotest::ServerStatementLog log(server.server(), databaseName());
    ASSERT_EQ(log.start(), QString());
    const QString contactsQuery = "select * from adres where";

    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* panel = form->findChild<TContactPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->OnlyThisProjectBox()->isChecked());

    // The last project's own contacts, by name, read once.
    EXPECT_EQ(contactNames(*panel),
              (QStringList{"Constructiebureau Stevig", "de Linde", "Installatiebedrijf Warmte"}));
    QStringList ran = log.statements(contactsQuery);
    ASSERT_EQ(ran.size(), 1) << ran.join('\n').toStdString();
    EXPECT_TRUE(ran[0].contains("'%1001%'")) << ran[0].toStdString();

    // Another project: its contacts, read once.
    log.clear();
    chooseProject(*form, "1002");
    ASSERT_EQ(form->CurrentProject().Prnr(), "1002");
    EXPECT_EQ(contactNames(*panel), (QStringList{"Constructiebureau Stevig", "Havenbedrijf BV"}));
    ran = log.statements(contactsQuery);
    ASSERT_EQ(ran.size(), 1) << ran.join('\n').toStdString();
    EXPECT_TRUE(ran[0].contains("'%1002%'")) << ran[0].toStdString();
    EXPECT_TRUE(contactsReadAfterTheOwner(log));
    tavotest::saveScreenshot(*form, "project-contacts-1002");

    // All contacts: the switch back reads them once more, all of them.
    panel->OnlyThisProjectBox()->click();
    const QStringList everyone{"Constructiebureau Stevig", "de Linde", "Havenbedrijf BV",
                               "Installatiebedrijf Warmte", "Utrecht"};
    EXPECT_EQ(contactNames(*panel), everyone);
    log.clear();
    chooseProject(*form, "1001");
    ASSERT_EQ(form->CurrentProject().Prnr(), "1001");
    EXPECT_EQ(contactNames(*panel), everyone);
    ran = log.statements("select * from adres");
    ASSERT_EQ(ran.size(), 1) << ran.join('\n').toStdString();
    EXPECT_FALSE(ran[0].contains("where", Qt::CaseInsensitive)) << ran[0].toStdString();
    EXPECT_TRUE(contactsReadAfterTheOwner(log)) << log.statements("select").join('\n').toStdString();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    form->close();
}

// The management overview's filters as a user drives them, against the test
// MariaDB: the from/to grid under the columns, the per-field filter panel
// with its editors, Shift+Ctrl clicks, the directors' switch with paste and
// replace, and the sums of the hours in the status bar.
#include "hoursregistration/formdataselect_ui.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/framedbfiltersg_ui.h"
#include "hoursregistration/vekstringgriddbfilter_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "platform/userinteraction.h"
#include "settings/settingsobjects.h"
#include "support/screenshot.h"
#include "support/urendialogs.h"

#include "hoursdatabasetest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class Overview : public tavotest::HoursDemoTest
{
protected:
    // Opens the overview through the week window's menu as the manager PK
    // and runs `body` while it is shown.
    void withOverview(const std::function<void(TFormDataselect&)>& body)
    {
        TFormUrenInput w(module, ProgramSettings().Switches, ProgramSettings().Database,
                         QStringLiteral("PK"));
        w.resize(1400, 860);
        w.show();
        w.Start(QDate(2026, 12, 16));
        bool shown = false;
        tavotest::ScriptedUrenDialogs dialogs;
        w.SetDialogs(&dialogs);
        dialogs.dataselect = [&](TFormDataselect& d) {
            shown = true;
            d.resize(1300, 640);
            d.show();
            body(d);
            d.close();
        };
        QAction* action = w.findChild<QAction*>("ActionShowUren");
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
        EXPECT_TRUE(shown);
    }
    int count(const QString& where)
    {
        return firstColumn("select count(*) from urenopgv where " + where).value(0).toInt();
    }
    static int column(TFormDataselect& d, const QString& field)
    {
        for (int c = 0; c < d.Grid()->ColumnCount(); ++c)
            if (Field* f = d.Grid()->ColumnField(c); f && f->FieldName() == field)
                return c;
        return -1;
    }

    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
};

} // namespace

// The grid under the columns: the conditions its values make, the check
// list following them, and emptied values giving every row back.
TEST_F(Overview, FromAndToValuesUnderTheColumnsFilterTheHours)
{
    withOverview([&](TFormDataselect& d) {
        d.findChild<QToolButton*>("ActionDatasetUren")->click();
        TVekStringGridDBFilter* g = d.FilterGrid();
        const int all = d.Data().RecordCount();
        ASSERT_GT(all, 3);

        struct Case
        {
            const char* field;
            const char* from;
            const char* to;
            const char* filter;
        };
        const Case cases[] = {
            {"uren", "1", "", "(uren=1)"},
            {"uren", "1", "3", "((uren>=1) AND (uren<=3))"},
            {"uren", "", "2", "(uren<=2)"},
            {"pers", "MB", "", "(pers=\"MB\")"},
            {"startdt", "2026-12-16", "2026-12-17", "(startdt>='2026-12-16')"},
        };
        for (const Case& c : cases) {
            d.SetFilterCell(c.field, 0, c.from);
            d.SetFilterCell(c.field, 1, c.to);
            EXPECT_EQ(g->Filter(false), c.filter);
            d.SetFilterCell(c.field, 0, "");
            d.SetFilterCell(c.field, 1, "");
        }

        // two columns: both conditions, the rows and the check list follow
        d.SetFilterCell("pers", 0, "PK");
        d.SetFilterCell("uren", 1, "2");
        g->cellDoubleClicked(g->FromRow(), 0);
        EXPECT_EQ(g->Filter(false), "(pers=\"PK\") AND (uren<=2)");
        EXPECT_EQ(d.Data().RecordCount(), count("pers = 'PK' and uren <= 2"));
        EXPECT_TRUE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
        EXPECT_TRUE(d.FieldSearch().FieldChecked(d.Data().FieldByName("pers")->Index()));
        EXPECT_FALSE(d.FieldSearch().FieldChecked(d.Data().FieldByName("omschr")->Index()));
        EXPECT_TRUE(d.Grid()->Column(column(d, "uren")).Bold);

        // the sums of the shown hours in the status bar
        EXPECT_EQ(d.PanelText(1),
                  "Uren:" + FormatSettings().formatFixed(
                                firstColumn("select sum(uren) from urenopgv where pers = 'PK' and uren <= 2")
                                    .value(0)
                                    .toDouble(),
                                2));

        QApplication::processEvents();
        tavotest::saveScreenshot(d, "tavoureninput-overview-filtered");
        d.SetFilterCell("pers", 0, "");
        d.SetFilterCell("uren", 1, "");
        d.findChild<QToolButton*>("SpeedButton1")->click();
        EXPECT_EQ(d.Data().RecordCount(), all);
        EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
        EXPECT_FALSE(d.FieldSearch().FieldChecked(d.Data().FieldByName("pers")->Index()));
    });
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
}

// Shift+Ctrl click on a cell filters on its value; a second click on the
// same cell clears it again. A search text with a blank narrows by both words.
TEST_F(Overview, ShiftCtrlClickAndTwoWordSearch)
{
    withOverview([&](TFormDataselect& d) {
        d.findChild<QToolButton*>("ActionDatasetUren")->click();
        const int all = d.Data().RecordCount();
        ASSERT_TRUE(d.Data().Locate("kcode", "90"));
        const int kcode = column(d, "kcode");
        d.CellFilterToggle(kcode);
        EXPECT_EQ(d.Data().RecordCount(), count("kcode = '90'"));
        EXPECT_EQ(d.FilterGrid()->Cell(kcode, d.FilterGrid()->FromRow()), "90");
        d.CellFilterToggle(kcode);
        EXPECT_EQ(d.Data().RecordCount(), all);
        EXPECT_EQ(d.StatusText(), "filter=off");

        auto* search = d.findChild<QComboBox*>("ComboBoxTextSearch");
        search->setEditText("1002 overleg");
        EXPECT_EQ(d.Data().RecordCount(), count("prnr = '1002' and omschr like '%overleg%'"));
        search->setEditText("1003,gevel");
        EXPECT_EQ(d.Data().RecordCount(), count("prnr = '1003' or omschr like '%gevel%'"));
        search->setEditText("");
    });
}

// The per-field panel: one row per column with the editor of its type;
// only ticked rows filter, the project row by its number.
TEST_F(Overview, PerFieldPanelFiltersTheTickedRows)
{
    withOverview([&](TFormDataselect& d) {
        d.SetProjectTitles({"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat"});
        d.findChild<QToolButton*>("ActionDatasetUren")->click();
        QAction* panel = d.Grid()->findChild<QAction*>("ActionFilterPanel");
        ASSERT_TRUE(panel);
        panel->trigger();
        TFrameDBFilterSG* f = d.FilterFrame();
        ASSERT_TRUE(f->isVisible());
        ASSERT_EQ(f->StringGridDB->rowCount(), d.Grid()->ColumnCount());
        const int prnr = column(d, "prnr"), start = column(d, "startdt"), omschr = column(d, "omschr");

        // the project row picks from the projects, the start row is a date
        f->StringGridDB->setCurrentCell(prnr, 1);
        EXPECT_TRUE(f->ComboBoxDB->isVisible());
        EXPECT_EQ(f->ComboBoxDB->count(), 2);
        f->ComboBoxDB->setCurrentIndex(1);
        f->ComboBoxDB->activated(1);
        EXPECT_EQ(f->StringGridDB->item(prnr, 1)->text(), "1002 Kantoor Havenstraat");
        f->StringGridDB->setCurrentCell(start, 1);
        EXPECT_FALSE(f->ComboBoxDB->isVisible());
        EXPECT_TRUE(f->DateTimePickerDB->isVisible());
        f->DateTimePickerDB->Check->setChecked(false);
        f->DateTimePickerDBExit();
        EXPECT_EQ(f->StringGridDB->item(start, 1)->text(), "");
        f->StringGridDB->item(omschr, 1)->setText("niet aangevinkt");

        f->CheckListBox1->item(prnr)->setCheckState(Qt::Checked);
        tavotest::saveScreenshot(d, "tavoureninput-overview-fieldfilter");
        d.findChild<QPushButton*>("Button2")->click();
        EXPECT_EQ(d.StatusText(), "Filter:(prnr='1002')");
        EXPECT_EQ(d.Data().RecordCount(), count("prnr = '1002'"));
        EXPECT_TRUE(ui.MessageTexts().contains("(prnr='1002')"));

        panel->trigger();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(d.Data().RecordCount(), count("1=1"));
    });
}

// "Directie" off leaves projects read-only; on, pasted lines become
// projects and "Zoek en vervang" changes a column of the shown rows.
TEST_F(Overview, DirectorsPasteAndReplaceInTheProjects)
{
    withOverview([&](TFormDataselect& d) {
        d.findChild<QToolButton*>("ActionDatasetProjecten")->click();
        QAction* dir = d.Grid()->findChild<QAction*>("ActionSetDirMode");
        QAction* paste = d.Grid()->findChild<QAction*>("ActionPasteMemoToDBGrid");
        ASSERT_TRUE(dir && paste);
        ASSERT_TRUE(dir->isChecked());
        dir->trigger();
        EXPECT_EQ(d.StatusText(), "Werk nu als medewerker");
        EXPECT_FALSE(paste->isEnabled());
        EXPECT_EQ(d.PasteLines({"3001\tNiet toegestaan"}), 0);
        dir->trigger();
        EXPECT_TRUE(paste->isEnabled());

        d.Grid()->SetSelectedIndex(column(d, "prnr"));
        EXPECT_EQ(d.PasteLines({"3001\tBrug Zuid\r", "", "3002\tBrug Noord"}), 2);
        EXPECT_EQ(
            firstColumn(
                "select concat(prnr, '|', promschr) from planproj where prnr like '300%' order by prnr"),
            (QStringList{"3001|Brug Zuid", "3002|Brug Noord"}));

        d.Grid()->SetSelectedIndex(column(d, "promschr"));
        EXPECT_EQ(d.ReplaceAll("Brug", "Viaduct"), 2);
        EXPECT_EQ(firstColumn("select promschr from planproj where prnr like '300%' order by prnr"),
                  (QStringList{"Viaduct Zuid", "Viaduct Noord"}));
        d.Grid()->SetSelectedIndex(column(d, "prnr"));
        EXPECT_EQ(d.ReplaceAll("300", "400"), 0) << "the number column is read-only";
        EXPECT_TRUE(ui.MessageTexts().contains("Deze kolom kan niet gewijzigd worden"));
    });
}

// The office's column titles come from the language file, per table; the
// filter grid and the text search follow them, the filter keeps the field.
TEST_F(Overview, ColumnTitlesFromTheLanguageFile)
{
    QTemporaryDir dir;
    QFile ini(dir.path() + "/language.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[urenopgv]\r\nomschr=Omschrijving\r\nuren=Aantal uren\r\n[planproj]\r\npromschr=Projectnaam\r\n");
    ini.close();
    withOverview([&](TFormDataselect& d) {
        d.LanguageIni = ini.fileName();
        d.findChild<QToolButton*>("ActionDatasetUren")->click();
        const int omschr = column(d, "omschr");
        EXPECT_EQ(d.Grid()->model()->headerData(omschr, Qt::Horizontal).toString(), "Omschrijving");
        EXPECT_EQ(d.FilterGrid()->Cell(column(d, "uren"), 0), "Aantal uren");
        d.SetFilterCell("omschr", 0, "Gevelstudie");
        d.FilterGrid()->cellDoubleClicked(d.FilterGrid()->FromRow(), omschr);
        EXPECT_EQ(d.Data().RecordCount(), count("omschr = 'Gevelstudie'"));
        EXPECT_TRUE(d.FieldSearch().FieldChecked(d.Data().FieldByName("omschr")->Index()));
        // times and amounts in the office's formats
        ASSERT_TRUE(d.Data().Locate("omschr", "Gevelstudie"));
        const int row = d.Data().RecNo() - 1;
        const auto shown = [&](const char* field) {
            return d.Grid()->model()->index(row, column(d, field)).data().toString();
        };
        EXPECT_EQ(shown("startdt"), "2026-12-15 09:00");
        EXPECT_EQ(shown("einddt"), "12:00");
        EXPECT_EQ(shown("uren"), "3,00");
        EXPECT_EQ(shown("intern"), "150,00");
        d.findChild<QToolButton*>("ActionDatasetProjecten")->click();
        EXPECT_EQ(d.Grid()->model()->headerData(column(d, "promschr"), Qt::Horizontal).toString(),
                  "Projectnaam");
    });
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
}

// "Alleen dit project": the hours and budgets show only the project's rows;
// the projects list keeps every project and stands on the project's row;
// the employees are all shown.
TEST_F(Overview, OnlyThisProjectNarrowsTheHoursAndFindsTheProjectRow)
{
    withOverview([&](TFormDataselect& d) {
        d.findChild<QComboBox*>("ComboBoxListPrnr")->setEditText("1002 Kantoor Havenstraat");
        d.findChild<QCheckBox*>("ActionOnlyThisProject")->click();
        ASSERT_TRUE(d.findChild<QCheckBox*>("ActionOnlyThisProject")->isChecked());
        const struct
        {
            const char* button;
            int rows;
        } tables[] = {
            {"ActionDatasetUren", count("prnr='1002'")},
            {"ActionDatasetBudgetten",
             firstColumn("select count(*) from planbudg where prnr='1002'").value(0).toInt()},
            {"ActionDatasetProjecten", firstColumn("select count(*) from planproj").value(0).toInt()},
            {"ActionDatasetMedewerkers", firstColumn("select count(*) from planpers").value(0).toInt()},
        };
        for (const auto& t : tables) {
            d.findChild<QToolButton*>(t.button)->click();
            EXPECT_EQ(d.Grid()->DataSet()->RecordCount(), t.rows) << t.button;
        }
        d.findChild<QToolButton*>("ActionDatasetProjecten")->click();
        EXPECT_FALSE(d.Grid()->DataSet()->Filtered());
        EXPECT_EQ(d.Grid()->DataSet()->FieldByName("prnr")->AsString(), "1002");
    });
}

// The sums row adds up the shown floating-point columns of the rows shown
// and names each other column by its letter; "Som selectie" shows the sums of
// the selected rows under those letters, also with no row selected.
TEST_F(Overview, TheSumsRowAndTheSumsOfTheSelection)
{
    withOverview([&](TFormDataselect& d) {
        d.findChild<QToolButton*>("ActionDatasetUren")->click();
        const int uren = column(d, "uren"), prnr = column(d, "prnr");
        ASSERT_GE(uren, 0);
        ASSERT_GE(prnr, 0);
        const QString all = FormatSettings().formatFloat(
            "#,###.##", firstColumn("select sum(uren) from urenopgv").value(0).toDouble());
        EXPECT_EQ(d.SumText("uren"), all);
        EXPECT_EQ(d.SumText("prnr"), QString(QChar('b' + prnr)));
        const QString status = d.StatusText();
        const qsizetype at = status.indexOf(" Optellen Optionsstr: ");
        ASSERT_GE(at, 0) << status.toStdString();
        const QString letters = status.mid(at + 22);
        EXPECT_EQ(letters.at(uren), QChar('B' + uren)) << letters.toStdString();
        EXPECT_EQ(letters.at(prnr), QChar('b' + prnr)) << letters.toStdString();

        QAction* sum = nullptr;
        for (QAction* a : d.Grid()->actions())
            if (a->text() == "Som selectie")
                sum = a;
        ASSERT_TRUE(sum);
        const QString label = d.Grid()->ColumnField(uren)->DisplayLabel();
        const struct
        {
            int selected;
            double expected;
        } cases[] = {{0, 0.0}, {2, -1}};
        for (const auto& c : cases) {
            d.Grid()->ClearSelectedRows();
            double expected = c.expected;
            if (c.selected) {
                expected = 0;
                Dataset& ds = d.Data();
                ds.First();
                for (int i = 0; i < c.selected; ++i, ds.Next()) {
                    d.Grid()->SetCurrentRowSelected(true);
                    expected += ds.FieldByName("uren")->AsFloat();
                }
            }
            ui.Clear();
            sum->trigger();
            ASSERT_EQ(ui.MessageTexts().size(), 1) << c.selected;
            const QString text = ui.MessageTexts().first();
            EXPECT_TRUE(text.startsWith("Som:(" + letters + ")\r")) << text.toStdString();
            EXPECT_TRUE(text.contains("\r" + label + "= \t" + FloatToStr(expected))) << text.toStdString();
        }
    });
}

/*
 * Turns a user level into captions, letters and visibility, and a string of option letters into
 * menu switches. The level is read in two ways: as a size against limits, and as bits against a
 * menu tag. Option indexes count from A; 0 to 14 lead to actions and 15 to 20 to panes, so
 * MenuOptionAction and MenuOptionPane never both answer for one index. Nothing here keeps state
 * between calls.
 */
#include "mainwindow/userlevels.h"

#include "foundation/lists.h"

namespace tavo {

QString TellSqlAndFilter(const QString& sql, bool filtered, const QString& filter)
{
    return QStringLiteral("Sql:\r\n") + sql + QStringLiteral("\r\n") +
           (filtered ? QStringLiteral("Filter(on):") : QStringLiteral("Filter(off):")) + filter;
}

// Fields "a" and "b" of stream "Taak" give "Taak=,#A#,#B#"; the first field has its comma too.
QString TestFieldnamesLine(const QString& stream, const QStringList& fields)
{
    QString line = stream + QLatin1Char('=');
    for (const QString& field : fields)
        line += QStringLiteral(",#") + field.toUpper() + QLatin1Char('#');
    return line;
}

QString UserlevelCaption(int level)
{
    static const struct
    {
        int limit;
        const char* caption;
    } rows[] = {
        {1, "starter(eenvoudig)"},    {2, "basic(eenvoudig publiceren)"},
        {4, "gevorderd(publiceren)"}, {8, "poweruser (met basis collecties)"},
        {16, "poweruser collecties"}, {32, "Expert/beta"},
        {64, "beta tester"},
    };
    // The first limit not exceeded wins, so the rows must stay in ascending order. Level 3 gets
    // the row of 4, zero and below the first, 65 and up the developer text.
    for (const auto& row : rows)
        if (level <= row.limit)
            return QString::fromUtf8(row.caption);
    return QStringLiteral("developer (all)");
}

int UserlevelRaised(int level)
{
    // Doubling zero would stay at zero, so the first step is set to 1.
    if (level <= 0)
        return 1;
    if (level >= kUserlevelMax)
        return kUserlevelMax;
    return level * 2;
}

int UserlevelLowered(int level)
{
    // Whole-number halving: 5 becomes 2, and 1 becomes 0.
    return level <= 0 ? 0 : level / 2;
}

QString UserlevelLetters(int level)
{
    return BitsToMaskLetters(level & 0xFF, QString::fromLatin1(kUserlevelMask));
}

QString UserlevelStatusText(int level)
{
    return QStringLiteral("Userlevel: (%1) %2) (%3)")
        .arg(level)
        .arg(UserlevelCaption(level), UserlevelLetters(level));
}

QString UserlevelHint(int level)
{
    return QStringLiteral("Current Userlevel :%1 (%2) = %3)")
        .arg(level)
        .arg(UserlevelLetters(level), UserlevelCaption(level));
}

bool UserlevelShowsGlobalToolbar(int level)
{
    return level > 4;
}

bool UserlevelShowsQueryToolbar(int level)
{
    return level > 15;
}

bool MenuTagVisible(int tag, int level)
{
    // A bit test, not a minimum level: tag 12 shows at level 4 or 8 but not at 16. Tag 0 shows at
    // every level.
    return tag == 0 || (tag & level) != 0;
}

QVector<bool> MenuOptionStates(const QString& options)
{
    QVector<bool> states;
    // The string's length sets the number of states, the letters in it their values, wherever they
    // stand: "B-" gives false, true.
    const int count = std::min<int>(static_cast<int>(options.size()), kMenuOptionCount);
    for (int p = 0; p < count; ++p)
        states << options.contains(QChar(u'A' + p), Qt::CaseSensitive);
    return states;
}

QString MenuOptionAction(int index)
{
    static const char* const actions[] = {
        "ActionAdres",       "ActionTaak",         "ActionIngekomen",     "ActionUit",
        "ActionTekeningen",  "ActionActiviteiten", "ActionUrenopgave",    "ActionOpdrachten",
        "ActionDeclaraties", "ActionBudgetten",    "ActionKostenverloop", "ActionPlanning",
        "ActionFoto",        "ActionWebsite",      "ActionProjectRSS",
    };
    if (index < 0 || index >= static_cast<int>(std::size(actions)))
        return {};
    return QString::fromLatin1(actions[index]);
}

namespace {
struct PaneOption
{
    const char* pane;
    bool visibility;
};
const PaneOption kPaneOptions[] = {
    {"AdvNavBarPanelContacts", true}, {"AdvNavBarPanelCollectie", true}, {"AdvNavBarPanelVTnav", false},
    {"AdvNavBarPanelFolders", false}, {"AdvNavBarPanelPreview", false},  {"AdvNavBarPanelKalender", false},
};
constexpr int kFirstPaneOption = 15; // P

const PaneOption* paneOption(int index)
{
    // Index 16 becomes entry 1, the collection pane.
    const int i = index - kFirstPaneOption;
    if (i < 0 || i >= static_cast<int>(std::size(kPaneOptions)))
        return nullptr;
    return &kPaneOptions[i];
}
} // namespace

QString MenuOptionPane(int index)
{
    const PaneOption* o = paneOption(index);
    return o ? QString::fromLatin1(o->pane) : QString();
}

// False also for an index without a pane; an empty MenuOptionPane tells the two apart.
bool MenuOptionPaneVisibility(int index)
{
    const PaneOption* o = paneOption(index);
    return o && o->visibility;
}

} // namespace tavo

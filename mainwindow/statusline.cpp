/*
 * Turns a Dataset's filter state, the work counts and the panel widths into the texts and numbers
 * the status bar needs, keeping no state between calls. The filter text is built on the options
 * text in expert mode only, and the remaining functions are independent of each other.
 */
#include "mainwindow/statusline.h"

#include "platform/dataset.h"

#include <QFile>
#include <QFileInfo>

namespace tavo {

QString FilterOptionsText(const Dataset& dataset)
{
    const FilterOptions options = dataset.GetFilterOptions();
    QString text = (options & foCaseInsensitive) ? QStringLiteral("CasIns+") : QStringLiteral("CasIns-");
    text += (options & foNoPartialCompare) ? QStringLiteral("NoPart+") : QStringLiteral("NoPart-");
    return text;
}

QString FilterInfoText(const Dataset& dataset, bool expertMode, bool streamQueryFiltered,
                       const QString& textSearch)
{
    // Expert mode reports even without an active filter, so this text is never empty: with nothing
    // set it reads "Queryfilter [uit]CasIns-NoPart-=<>".
    if (expertMode)
        return (streamQueryFiltered ? QStringLiteral("Queryfilter [aan]")
                                    : QStringLiteral("Queryfilter [uit]")) +
               FilterOptionsText(dataset) + QStringLiteral("=<") + dataset.Filter() + QStringLiteral(">") +
               textSearch;
    if (!dataset.Filtered())
        return {};
    // The filter goes in last, so a "%1" inside its own text is not taken for a place marker.
    return QStringLiteral("Filter: %1/%2").arg(dataset.RecordCount()).arg(dataset.Filter());
}

TCounterTexts CounterTexts(int vragen, int acties, int uitgegaan, int ingekomen)
{
    // The fields follow the panels, In before Uit, while the parameters have uitgegaan before
    // ingekomen; swapping either order would exchange the two counts.
    return {QStringLiteral("Van %1").arg(vragen), QStringLiteral("Voor %1").arg(acties),
            QStringLiteral("In %1").arg(ingekomen), QStringLiteral("Uit %1").arg(uitgegaan)};
}

int StatusPanelAt(const QList<int>& widths, int x, bool simpleMode)
{
    if (simpleMode || widths.isEmpty())
        return -1;
    int right = 0;
    for (int i = 0; i < widths.size(); ++i) {
        right += widths.at(i);
        // With widths 100 and 50, x = 99 gives panel 0 and x = 100 gives panel 1; a negative x
        // also gives panel 0.
        if (x < right)
            return i;
    }
    return static_cast<int>(widths.size()) - 1;
}

QString NextPulsCaption(const QString& caption)
{
    return caption == QLatin1String("O") ? QStringLiteral("X") : QStringLiteral("O");
}

bool CopyDefaultPasswordsFile(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return false;
    return QFile::copy(source, target);
}

} // namespace tavo

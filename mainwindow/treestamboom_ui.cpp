// "Toon Stamboom": from the link of a published document back to its local
// source: the project of the link, its record in "Uitgegaan" (by the
// document id the published name carries) and the file of the link's kind.

#include "mainwindow/treelinks_ui.h"

#include "database/datamoduletavo.h"
#include "database/maingrid_ui.h"
#include "database/projectselection_ui.h"
#include "database/streams.h"
#include "foundation/strings.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"

namespace tavo {

bool TTreeLinks::VTnewsSearchLocalDocumentByLink(const QString& given)
{
    // A copy: the link is often an item's own field, and switching the
    // project below reloads the collection that holds the item.
    const QString link = given;
    const qsizetype cut = link.lastIndexOf(u'/');
    const QStringList folder = (cut < 0 ? QString() : link.left(cut)).split(u'/');
    const QString prnr = folder.size() >= 2 && folder.last() == QLatin1String("docs")
                             ? folder.at(folder.size() - 2)
                             : QString();
    const QString guid = ExtractFileNameNoExt(link.mid(cut + 1));
    const QString ext = UrlFileExt(link).toLower();
    LogLine(QStringLiteral("VTnewsSearchLocalDocumentByLink Found:[") + prnr + QStringLiteral("]:") + guid +
            QLatin1Char('(') + ext + QLatin1Char(')'));
    QString found;
    TStreams* streams = m_form.Streams();
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    if (!prnr.isEmpty() && streams && datamodule) {
        if (prnr != m_form.CurrentProject().Prnr() && m_form.ProjectSelection())
            m_form.ProjectSelection()->ProjectSetPrnr(prnr);
        streams->SetTab(QStringLiteral("Uitgegaan"));
        Dataset& q = datamodule->QueryTavo;
        const QString braced = GuidStrBraced(guid);
        bool hit = false;
        if (q.Active())
            for (q.First(); !q.Eof(); q.Next())
                if (q.FieldText(QStringLiteral("docid")).compare(braced, Qt::CaseInsensitive) == 0) {
                    hit = true;
                    break;
                }
        if (hit) {
            if (TMainGrid* grid = m_form.MainGrid())
                grid->DBGrid1CellClickAct();
            TRecordFileList& files = m_form.RecordFileList();
            if (files.RecordFiles().isEmpty())
                files.ActionSearchDoc();
            const QStringList list = files.RecordFiles();
            for (int i = 0; i < list.size(); ++i)
                if (!ext.isEmpty() && list.at(i).toLower().endsWith(ext)) {
                    files.SelectRecordFile(i);
                    found = list.at(i);
                    break;
                }
        }
    }
    m_form.Status().Userinfo(found.isEmpty()
                                 ? QStringLiteral("Geen Lokaal bronbestand gevonden voor: ") + link
                                 : QStringLiteral("Open ?") + found + QLatin1Char('<'));
    return !found.isEmpty();
}

} // namespace tavo

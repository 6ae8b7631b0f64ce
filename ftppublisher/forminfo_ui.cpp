/*
 * Shows the running log of a publishing run in a small window and can echo its lines elsewhere.
 * MessageNew starts a log and sets the start time; MessageAdd and MessagesAdd then stamp their
 * lines with the time since and append them through m_lines. All three finish in showWhenWanted,
 * which looks at the process-wide run state to decide whether the window appears.
 */
#include "ftppublisher/forminfo_ui.h"

#include "foundation/formplacement_ui.h"
#include "foundation/pathtemplates.h"
#include "ftppublisher/logmemolines_ui.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavo {

namespace {
// Turns null by itself when the window is deleted, so FormInfo() gives no dangling pointer.
QPointer<TFormInfo> g_formInfo;
}

TFormInfo* FormInfo()
{
    return g_formInfo.data();
}

TPublisherRunState& PublisherRunState()
{
    // Made on the first call and kept until the program ends, so all callers share one state.
    static TPublisherRunState state;
    return state;
}

bool IsPublishingProgram()
{
    return GetApplicationName() == QLatin1String("tavopubl");
}

TFormInfo::TFormInfo(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("FormInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Log Dezidivodoreda"));
    m_lines = new TLogMemoLines(Memo1);
    layout->addWidget(Memo1, 1);
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* bottom = new QHBoxLayout(PanelBottom);
    BBtnClearMemo1 = new QPushButton(QStringLiteral("Log legen"), PanelBottom);
    BBtnClearMemo1->setObjectName(QStringLiteral("BBtnClearMemo1"));
    bottom->addWidget(BBtnClearMemo1);
    bottom->addStretch();
    layout->addWidget(PanelBottom);
    connect(BBtnClearMemo1, &QPushButton::clicked, this, &TFormInfo::BBtnClearMemo1Click);
    resize(396, 151 + PanelBottom->sizeHint().height());

    // The first window made is the one FormInfo() returns; a later one does not replace it while
    // it exists.
    if (!g_formInfo)
        g_formInfo = this;
    // FormCreate: the background program keeps it in the corner, hidden
    if (IsPublishingProgram()) {
        FormToWorkAreaCorner(this);
        hide();
    }
}

TFormInfo::~TFormInfo() = default;

void TFormInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    raise();
}

void TFormInfo::BBtnClearMemo1Click()
{
    Memo1->clear();
}

void TFormInfo::showWhenWanted()
{
    if (!isVisible() && PublisherRunState().InfoAutoShow)
        show();
}

void TFormInfo::MessageNew(const QString& Atitle, const QString& Amsg)
{
    // Qt hides a window when its flags change, so this comes before the showing at the end.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_start = TDateTime::now();
    setWindowTitle(Atitle);
    Memo1->setPlainText(Amsg);
    showWhenWanted();
}

QString TFormInfo::stamp() const
{
    // time of day of the difference; with no start that is the clock time
    const double diff = TDateTime::now() - m_start;
    // Subtracting the floor keeps the fraction between 0 and 1 even for a negative difference, as
    // when the clock was set back.
    const double fraction = diff - std::floor(diff);
    // Rounding can reach a full day, which the remainder turns into 0. A difference of 65.25
    // seconds gives 65250 ms and "01:05,250"; whole hours are dropped, so 3665 seconds gives
    // "01:05,000".
    const qint64 ms = qint64(std::llround(fraction * MSecsPerDay)) % qint64(MSecsPerDay);
    return QStringLiteral("%1:%2,%3 ")
        .arg((ms / 60000) % 60, 2, 10, QChar('0'))
        .arg((ms / 1000) % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
}

void TFormInfo::MessageAdd(const QString& Amsg)
{
    const QString line = stamp() + Amsg;
    m_lines->Append(line);
    if (m_echo)
        m_echo(line);
    showWhenWanted();
}

void TFormInfo::MessagesAdd(const QStringList& Amsgs)
{
    if (Amsgs.isEmpty())
        return;
    // Taken once, so the lines of one pass carry the same time.
    const QString at = stamp();
    QStringList lines;
    lines.reserve(Amsgs.size());
    for (const QString& msg : Amsgs)
        lines << at + msg;
    m_lines->Append(lines);
    if (m_echo)
        for (const QString& line : std::as_const(lines))
            m_echo(line);
    showWhenWanted();
}

} // namespace tavo

#pragma once

// The older programs' HTML writer: the newer routines, and the right-aligned
// cell, the field cell aligned by the field's type and the single-cell lines.
// Values taken from data are escaped; arguments that are HTML fragments
// themselves (cells, link texts built by callers) are taken as they are.

#include "foundation/html.h"
#include "foundation/htmlpages.h"

#include <QString>
#include <QStringList>

namespace legacy {

using tavo::Dataset;
using tavo::HtmlAddH2;
using tavo::HtmlAddUpdatedFooter;
using tavo::HtmlBold;
using tavo::HtmlHead;
using tavo::HtmlImg;
using tavo::HtmlLink;
using tavo::HtmlPageBegin;
using tavo::HtmlPageEnd;
using tavo::HtmlSipLink;
using tavo::HtmlTableBegin;
using tavo::HtmlTableClassTag;
using tavo::HtmlTableEnd;
using tavo::HtmlTd;
using tavo::HtmlTdClass;
using tavo::HtmlTdLeft;
using tavo::HtmlTelLink;
using tavo::HtmlTr;
using tavo::HtmlTrBegin;
using tavo::HtmlTrEnd;
using tavo::HtmlUpdatedFooter;

// "    <td style="text-align:right">" + text + "</td>".
QString HtmlTdRight(const QString& AText);
// The field's value of the current record, escaped ("&nbsp;" when empty),
// left-aligned (HtmlTdLeft) for a string or memo field and right-aligned
// (HtmlTdRight) for every other type.
QString HtmlTdField(const Dataset& AQuery, const QString& AFieldName);
// The same, always left-aligned.
inline QString HtmlTdFieldLeft(const Dataset& AQuery, const QString& AFieldName)
{
    return tavo::HtmlTdField(AQuery, AFieldName);
}
// The lines "  <td>" and "  </td>".
void HtmlTdOpen(QStringList& AList);
void HtmlTdClose(QStringList& AList);

} // namespace legacy

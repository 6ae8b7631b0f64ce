/*
 * Gives typed access to a tree document through light wrappers around its DOM elements. The
 * wrappers hold no values of their own: a QDomElement is a reference into the document, so reading
 * and writing go straight to the XML that Xml() prints. A file comes in through LoadTreeXml, which
 * hands its bytes to ParseTreeXml; that scans them once for content it refuses and only then
 * builds the DOM.
 */
#include "webportal/treexmlbinding.h"

#include "platform/localpath.h"
#include "webportal/treefiles.h"

#include <QFile>
#include <QXmlStreamReader>

namespace tavo {

namespace {

const QString kNode = QStringLiteral("node");

// Counts only "node" children, so the value elements of the owner do not shift the index. The walk
// starts at the first child on each call, which makes a loop over Items(i) quadratic in the number
// of nodes.
QDomElement nthNode(const QDomElement& owner, int index)
{
    if (index < 0)
        return {};
    int i = 0;
    for (QDomElement e = owner.firstChildElement(kNode); !e.isNull(); e = e.nextSiblingElement(kNode), ++i) {
        if (i == index)
            return e;
    }
    return {};
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

int TXMLNodeTypeList::Count() const
{
    int n = 0;
    for (QDomElement e = m_owner.firstChildElement(kNode); !e.isNull(); e = e.nextSiblingElement(kNode))
        ++n;
    return n;
}

TXMLNodeType TXMLNodeTypeList::Items(int index) const
{
    return TXMLNodeType(nthNode(m_owner, index));
}

TXMLNodeType TXMLNodeTypeList::Add()
{
    QDomElement e = m_owner.ownerDocument().createElement(kNode);
    m_owner.appendChild(e);
    return TXMLNodeType(e);
}

// nthNode also returns null for a negative index, so such a call appends just as one past the end
// does.
TXMLNodeType TXMLNodeTypeList::Insert(int index)
{
    const QDomElement before = nthNode(m_owner, index);
    if (before.isNull())
        return Add();
    QDomElement e = m_owner.ownerDocument().createElement(kNode);
    m_owner.insertBefore(e, before);
    return TXMLNodeType(e);
}

QString TXMLNodeType::text(const char* name) const
{
    return m_element.firstChildElement(QString::fromLatin1(name)).text();
}

void TXMLNodeType::setText(const char* name, const QString& value)
{
    if (m_element.isNull())
        return;
    const QString tag = QString::fromLatin1(name);
    QDomElement e = m_element.firstChildElement(tag);
    if (e.isNull()) {
        e = m_element.ownerDocument().createElement(tag);
        // Values come before the child nodes, as the writer puts them.
        const QDomElement firstNode = m_element.firstChildElement(kNode);
        if (firstNode.isNull())
            m_element.appendChild(e);
        else
            m_element.insertBefore(e, firstNode);
    }
    // Emptied first, so that a second call replaces the value: after "a" and then "b" the element
    // holds "b", not "ab".
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(m_element.ownerDocument().createTextNode(value));
}

TXMLTreeType::TXMLTreeType()
{
    m_document.appendChild(m_document.createElement(QStringLiteral("tree")));
}

std::unique_ptr<TXMLTreeType> ParseTreeXml(const QByteArray& bytes, QString* error)
{
    // No DTD: its entities could make a small file expand without bound;
    // and no nesting deeper than a tree file can hold.
    QXmlStreamReader scan(bytes);
    int depth = 0;
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        if (token == QXmlStreamReader::DTD) {
            fail(error, QStringLiteral("Een DTD wordt niet gelezen"));
            return nullptr;
        }
        // Only a start element raises the depth, as && stops before ++depth for other tokens. Each
        // open element counts, value elements included, not just nodes.
        if (token == QXmlStreamReader::StartElement && ++depth > 2 * kMaxTreeDepth) {
            fail(error, QString::fromLatin1(kTreeStreamWrongFormat));
            return nullptr;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // Malformed XML also ends the scan, without a message; setContent then meets the error itself
    // and supplies the text and line number.
    auto tree = std::make_unique<TXMLTreeType>();
    QString message;
    int line = 0;
    if (!tree->m_document.setContent(bytes, &message, &line)) {
        fail(error, QStringLiteral("Fout in het boombestand (regel %1): %2").arg(line).arg(message));
        return nullptr;
    }
    if (tree->m_document.documentElement().tagName() != u"tree") {
        fail(error, QStringLiteral("Geen boombestand: het element \"tree\" ontbreekt"));
        return nullptr;
    }
    return tree;
}

std::unique_ptr<TXMLTreeType> LoadTreeXml(const QString& file, QString* error)
{
    QFile f(LocalPath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Bestand niet te openen: ") + file);
        return nullptr;
    }
    return ParseTreeXml(f.readAll(), error);
}

} // namespace tavo

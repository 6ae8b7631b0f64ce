#pragma once

// The data binding of the tree XML file: the document element "tree" as a
// collection of "node" items, each node with its text elements ("state",
// "Titel", "Omschrijving", "Link", "Datum", "geolat", "geolng"; a missing
// element reads as empty text) and its child nodes. Values are read and
// written as the file holds them (the tree XML writer percent-encodes them;
// decoding is the reader's business). All values are elements, never
// attributes.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <memory>

namespace tavo {

class TXMLNodeType;

// The "node" children of a "tree" or "node" element.
class TXMLNodeTypeList
{
public:
    explicit TXMLNodeTypeList(const QDomElement& owner) : m_owner(owner) {}
    int Count() const;
    // 0-based; a null node outside the list.
    TXMLNodeType Items(int index) const;
    TXMLNodeType Add();
    // Before the item at the index (at the end for an index past the last).
    TXMLNodeType Insert(int index);

private:
    QDomElement m_owner;
};

// One "node" element.
class TXMLNodeType
{
public:
    TXMLNodeType() = default;
    explicit TXMLNodeType(const QDomElement& element) : m_element(element) {}
    bool isNull() const { return m_element.isNull(); }

    QString State() const { return text("state"); }
    QString Titel() const { return text("Titel"); }
    QString Omschrijving() const { return text("Omschrijving"); }
    QString Link() const { return text("Link"); }
    QString Datum() const { return text("Datum"); }
    QString Geolat() const { return text("geolat"); }
    QString Geolng() const { return text("geolng"); }
    void SetState(const QString& v) { setText("state", v); }
    void SetTitel(const QString& v) { setText("Titel", v); }
    void SetOmschrijving(const QString& v) { setText("Omschrijving", v); }
    void SetLink(const QString& v) { setText("Link", v); }
    void SetDatum(const QString& v) { setText("Datum", v); }
    void SetGeolat(const QString& v) { setText("geolat", v); }
    void SetGeolng(const QString& v) { setText("geolng", v); }
    // The child nodes.
    TXMLNodeTypeList Node() const { return TXMLNodeTypeList(m_element); }

private:
    QString text(const char* name) const;
    void setText(const char* name, const QString& value);
    QDomElement m_element;
};

// The document element "tree".
class TXMLTreeType
{
public:
    // An empty tree document.
    TXMLTreeType();
    int Count() const { return Node().Count(); }
    TXMLNodeType Items(int index) const { return Node().Items(index); }
    TXMLNodeType Add() { return Node().Add(); }
    TXMLNodeType Insert(int index) { return Node().Insert(index); }
    TXMLNodeTypeList Node() const { return TXMLNodeTypeList(m_document.documentElement()); }
    // The document as text, indented by two blanks.
    QString Xml() const { return m_document.toString(2); }

private:
    friend std::unique_ptr<TXMLTreeType> LoadTreeXml(const QString&, QString*);
    friend std::unique_ptr<TXMLTreeType> ParseTreeXml(const QByteArray&, QString*);
    QDomDocument m_document;
};

// Opens a tree XML file (a path as the programs store it) and returns its
// "tree"; nullptr with the reason in *error when the file cannot be read, is
// no well-formed XML, holds a DTD or has another document element.
std::unique_ptr<TXMLTreeType> LoadTreeXml(const QString& file, QString* error = nullptr);
std::unique_ptr<TXMLTreeType> ParseTreeXml(const QByteArray& bytes, QString* error = nullptr);

} // namespace tavo

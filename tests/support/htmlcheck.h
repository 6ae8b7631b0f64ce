#pragma once

// A check of generated HTML by a real tokenizer (Python's html.parser): what
// a browser would have to repair is reported.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <stdexcept>

namespace tavotest {

// Tokenizes the page with html.parser and checks what a browser would have
// to repair: an end tag that does not close the innermost open element, an
// element left open, a table part outside its table or row, an attribute
// name that is no name (a stray quote), a doubled attribute, text outside
// the root element. Reads a JSON array of pages, prints for each the
// findings, the tag names and the page text as JSON.
inline const char* const kChecker = R"PY(
import json, re, sys
from html.parser import HTMLParser
VOID = {'area','base','br','col','embed','hr','img','input','link','meta','source','track','wbr','frame','param'}
PARENTS = {'tr': {'table','thead','tbody','tfoot'}, 'td': {'tr'}, 'th': {'tr'},
           'thead': {'table'}, 'tbody': {'table'}, 'tfoot': {'table'}, 'frame': {'frameset'},
           'head': {'html'}, 'body': {'html'}, 'frameset': {'html', 'frameset'}}
NAME = re.compile(r'^[a-z_:][-a-z0-9_:.]*$')
class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.tags, self.text, self.roots = [], [], [], [], 0
    def err(self, m):
        self.errors.append('line %d: %s' % (self.getpos()[0], m))
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        names = [a for a, _ in attrs]
        for a in names:
            if not NAME.match(a):
                self.err('attribute name %r in <%s>' % (a, tag))
        if len(set(names)) != len(names):
            self.err('doubled attribute in <%s>' % tag)
        if not self.stack:
            self.roots += 1
            if tag != 'html' or self.roots > 1:
                self.err('<%s> outside the root element' % tag)
        want = PARENTS.get(tag)
        if want and (not self.stack or self.stack[-1] not in want):
            self.err('<%s> inside <%s>' % (tag, self.stack[-1] if self.stack else '-'))
        if tag not in VOID:
            self.stack.append(tag)
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()
    def handle_endtag(self, tag):
        if tag in VOID:
            self.err('end tag of empty element </%s>' % tag)
        elif not self.stack or self.stack[-1] != tag:
            self.err('</%s> while <%s> is open' % (tag, self.stack[-1] if self.stack else '-'))
        else:
            self.stack.pop()
    def handle_data(self, data):
        if not self.stack and data.strip():
            self.err('text outside the root element: %r' % data.strip())
        self.text.append(data)
results = []
for page in json.load(sys.stdin):
    c = Checker()
    c.feed(page)
    c.close()
    if c.stack:
        c.errors.append('left open: ' + ' '.join(c.stack))
    results.append({'errors': c.errors, 'tags': c.tags, 'text': ''.join(c.text)})
print(json.dumps(results))
)PY";

struct Parsed
{
    QStringList errors;
    QStringList tags;
    QString text;
};

// Runs the checker once over many pages (each page a list of lines).
inline QList<Parsed> parseHtmlPages(const QList<QStringList>& pages)
{
    QJsonArray input;
    for (const QStringList& page : pages)
        input.append(page.join('\n'));
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kChecker)});
    if (!python.waitForStarted(10000))
        throw std::runtime_error("python3 does not start");
    python.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0 || out.isEmpty())
        throw std::runtime_error("html checker failed: " + python.readAllStandardError().toStdString());
    QList<Parsed> results;
    for (const QJsonValue& r : QJsonDocument::fromJson(out).array()) {
        const QJsonObject json = r.toObject();
        Parsed p;
        for (const QJsonValue& v : json["errors"].toArray())
            p.errors << v.toString();
        for (const QJsonValue& v : json["tags"].toArray())
            p.tags << v.toString();
        p.text = json["text"].toString();
        results << p;
    }
    if (results.size() != pages.size())
        throw std::runtime_error("html checker gave the wrong number of results");
    return results;
}

inline Parsed parseHtml(const QStringList& page)
{
    return parseHtmlPages({page}).first();
}

// A fragment checked inside a minimal page.
inline Parsed parseHtmlFragment(const QString& fragment)
{
    return parseHtml({QStringLiteral("<html><body>"), fragment, QStringLiteral("</body></html>")});
}

} // namespace tavotest

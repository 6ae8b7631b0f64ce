#pragma once

// The program's auxiliary windows (the publisher, the column picker, the QR
// window, the browser, ...), found by their type. The start-up registers
// each under its class name; a caller asks for the type, so a renamed class
// fails to compile instead of finding nothing at run time.
//
//     if (auto* ftp = forms.Get<TFormTavoFTP>())
//         ftp->show();

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace tavo {

class TAuxiliaryForms
{
public:
    // The form registered under the class name; with `make` a form the
    // start-up makes on first use is made now, without it only one made
    // already is given. Null for none.
    using Finder = std::function<QWidget*(const QString& formClass, bool make)>;

    TAuxiliaryForms() = default;
    explicit TAuxiliaryForms(Finder finder) : m_finder(std::move(finder)) {}

    // The form of that type, made when first asked for.
    template <class Form> Form* Get() const
    {
        return qobject_cast<Form*>(find(Form::staticMetaObject, true));
    }
    // The form of that type when it has been made already.
    template <class Form> Form* Made() const
    {
        return qobject_cast<Form*>(find(Form::staticMetaObject, false));
    }
    // Whether the program said how its forms are found (a window made
    // without its start-up has none).
    bool IsSet() const { return bool(m_finder); }
    // The form registered under a class name (Get<T>() and Made<T>() give
    // it its type).
    QWidget* Find(const QString& formClass, bool make) const
    {
        return m_finder ? m_finder(formClass, make) : nullptr;
    }

    // The name a class is registered under: without its namespace.
    static QString ClassName(const QMetaObject& meta)
    {
        const QString name = QString::fromLatin1(meta.className());
        const qsizetype at = name.lastIndexOf(QLatin1String("::"));
        return at < 0 ? name : name.mid(at + 2);
    }

private:
    QWidget* find(const QMetaObject& meta, bool make) const { return Find(ClassName(meta), make); }

    Finder m_finder;
};

} // namespace tavo

#pragma once

// The program's auxiliary windows (the publisher, the column picker, the QR
// window, the browser, ...), found by their type. The start-up registers
// each under its type's meta-object; a caller asks for the type, so a
// renamed class fails to compile instead of finding nothing at run time.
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
    // The form registered for the type; with `make` a form the start-up
    // makes on first use is made now, without it only one made already is
    // given. Null for none.
    using Finder = std::function<QWidget*(const QMetaObject& form, bool make)>;

    TAuxiliaryForms() = default;
    explicit TAuxiliaryForms(Finder finder) : m_finder(std::move(finder)) {}

    // The form of that type, made when first asked for.
    template <class Form> Form* Get() const
    {
        return qobject_cast<Form*>(Find(Form::staticMetaObject, true));
    }
    // The form of that type when it has been made already.
    template <class Form> Form* Made() const
    {
        return qobject_cast<Form*>(Find(Form::staticMetaObject, false));
    }
    // Whether the program said how its forms are found (a window made
    // without its start-up has none).
    bool IsSet() const { return bool(m_finder); }
    // The form registered for a type (Get<T>() and Made<T>() give it its
    // type).
    QWidget* Find(const QMetaObject& form, bool make) const
    {
        return m_finder ? m_finder(form, make) : nullptr;
    }

    // A form type's name, without its namespace (the start's log lines).
    static QString ClassName(const QMetaObject& meta)
    {
        const QString name = QString::fromLatin1(meta.className());
        const qsizetype at = name.lastIndexOf(QLatin1String("::"));
        return at < 0 ? name : name.mid(at + 2);
    }

private:
    Finder m_finder;
};

} // namespace tavo

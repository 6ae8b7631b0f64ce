#pragma once

// Exceptions raised by the conversion routines of the library. Library
// routines mostly report failure by their result; these few raise, and the
// event handlers that call them catch, log and tell the user.

#include <QString>

#include <stdexcept>

namespace tavo {

// A text that is no number or date, or an invalid date encoding.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text too long for a length-prefixed 8-bit string.
class EShortStringConvertError : public EConvertError
{
public:
    using EConvertError::EConvertError;
};

} // namespace tavo

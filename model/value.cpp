#include "value.h"

#include "textnumbers.h"

#include <QLocale>

Value Value::whole16(std::int16_t v)
{
    Value r;
    r.m_value = v;
    return r;
}

Value Value::single(float v)
{
    Value r;
    r.m_value = v;
    return r;
}

Value Value::real(double v)
{
    Value r;
    r.m_value = v;
    return r;
}

Value Value::date(QDate d)
{
    Value r;
    r.m_value = d;
    return r;
}

Value Value::text(QString t)
{
    Value r;
    r.m_value = std::move(t);
    return r;
}

Value::Kind Value::kind() const
{
    return static_cast<Kind>(m_value.index());
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Whole16:
        return std::get<std::int16_t>(m_value);
    case Kind::Single:
        return std::get<float>(m_value);
    case Kind::Double:
        return std::get<double>(m_value);
    case Kind::Text:
        return TextToNumber(std::get<QString>(m_value), QLocale::c());
    case Kind::Empty:
    case Kind::Date:
        break;
    }
    return 0.0;
}

float Value::toSingle() const
{
    if (kind() == Kind::Single)
        return std::get<float>(m_value);
    if (kind() == Kind::Text)
        return TextToSingle(std::get<QString>(m_value), QLocale::c());
    return static_cast<float>(toDouble());
}

std::optional<QDate> Value::toDate() const
{
    if (kind() == Kind::Date)
        return std::get<QDate>(m_value);
    return std::nullopt;
}

QString Value::toText() const
{
    if (kind() == Kind::Text)
        return std::get<QString>(m_value);
    return QString();
}

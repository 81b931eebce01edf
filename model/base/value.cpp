/*
 * Builds and reads a model quantity whose tag says which member of the number union, or the text
 * beside it, is in use. The factories set the tag together with its member, and the readers test
 * the tag first, because reading a union member other than the one stored is undefined.
 */
#include "model/base/value.h"

#include "model/text/textnumbers.h"

#include <QLocale>

namespace ombrelix::model {

Value Value::whole16(std::int16_t v)
{
    Value value;
    value.m_kind = Kind::Whole16;
    value.m_number.whole16 = v;
    return value;
}

Value Value::single(float v)
{
    Value value;
    value.m_kind = Kind::Single;
    value.m_number.single = v;
    return value;
}

Value Value::real(double v)
{
    Value value;
    value.m_kind = Kind::Double;
    value.m_number.real = v;
    return value;
}

Value Value::date(QDate d)
{
    Value value;
    value.m_kind = Kind::Date;
    // An invalid date is stored as well and comes back from toDate as an invalid QDate, not as no
    // date.
    value.m_number.julianDay = d.toJulianDay();
    return value;
}

Value Value::text(QString t)
{
    Value value;
    value.m_kind = Kind::Text;
    value.m_text = std::move(t);
    return value;
}

Value::Kind Value::kind() const
{
    return m_kind;
}

double Value::toDouble() const
{
    switch (m_kind) {
    case Kind::Whole16:
        return m_number.whole16;
    case Kind::Single:
        return m_number.single;
    case Kind::Double:
        return m_number.real;
    case Kind::Text:
        return TextToNumber(m_text, QLocale::c());
    case Kind::Empty:
    case Kind::Date:
        break;
    }
    return 0.0;
}

float Value::toSingle() const
{
    if (m_kind == Kind::Single)
        return m_number.single;
    if (m_kind == Kind::Text)
        return TextToSingle(m_text, QLocale::c());
    // A 16-bit whole is exact in a float, a double may lose digits, and an empty value or a date
    // becomes 0.
    return static_cast<float>(toDouble());
}

std::optional<QDate> Value::toDate() const
{
    if (m_kind == Kind::Date)
        return QDate::fromJulianDay(m_number.julianDay);
    return std::nullopt;
}

QString Value::toText() const
{
    if (m_kind == Kind::Text)
        return m_text;
    return QString();
}

bool Value::operator==(const Value& other) const
{
    // The kinds are not converted to each other, so a whole 1 and a single 1 are different.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Empty:
        return true;
    case Kind::Whole16:
        return m_number.whole16 == other.m_number.whole16;
    case Kind::Single:
        return m_number.single == other.m_number.single;
    case Kind::Double:
        return m_number.real == other.m_number.real;
    case Kind::Date:
        return m_number.julianDay == other.m_number.julianDay;
    case Kind::Text:
        return m_text == other.m_text;
    }
    return false;
}

} // namespace ombrelix::model

/*
 * Stores a quantity under the kind chosen by the factory that built it and converts it when it is
 * read. Each reader goes by the kind: numbers widen to double or round to single, text is parsed
 * in the C locale, and a kind that does not fit gives 0, no date or an empty text instead of an
 * error.
 */
#include "model/value.h"

#include "model/textnumbers.h"

#include <QLocale>

namespace ombrelix::model {

Value Value::whole16(std::int16_t v)
{
    return Value(Storage(std::in_place_type<std::int16_t>, v));
}

Value Value::single(float v)
{
    return Value(Storage(std::in_place_type<float>, v));
}

Value Value::real(double v)
{
    return Value(Storage(std::in_place_type<double>, v));
}

Value Value::date(QDate d)
{
    return Value(Storage(std::in_place_type<QDate>, d));
}

Value Value::text(QString t)
{
    return Value(Storage(std::in_place_type<QString>, std::move(t)));
}

Value::Kind Value::kind() const
{
    // Kind's enumerators must stay in the order of Storage's alternatives, because the index is
    // cast straight to the enum.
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
    // Text goes directly to single, so its digits are not rounded to a double first and then a
    // second time.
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

} // namespace ombrelix::model

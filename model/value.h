#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace ombrelix::model {

// A tagged model quantity. It is empty until something is stored and then keeps the kind of
// the value last stored, because the kind decides the precision later arithmetic runs in.
class Value {
public:
    enum class Kind { Empty, Whole16, Single, Double, Date, Text };

    Value() = default;
    static Value whole16(std::int16_t v);
    static Value single(float v);
    static Value real(double v);
    static Value date(QDate d);
    static Value text(QString t);

    Kind kind() const;
    bool isEmpty() const { return kind() == Kind::Empty; }

    // Empty counts as 0. A text value is read with the C locale's number rules (0 if it is
    // not a number); the model stores texts only where it converts them itself.
    double toDouble() const;
    // The value as single precision: a single unchanged, anything else rounded to float.
    float toSingle() const;
    // Empty (and any non-date) gives no date, which compares earlier than every date.
    std::optional<QDate> toDate() const;
    // The stored text; numbers and dates are not turned into text here.
    QString toText() const;

    bool operator==(const Value& other) const = default;

private:
    using Storage = std::variant<std::monostate, std::int16_t, float, double, QDate, QString>;
    explicit Value(Storage v) : m_value(std::move(v)) {}

    Storage m_value;
};

} // namespace ombrelix::model

#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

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

    // Same kind and equal values (a NaN equals nothing).
    bool operator==(const Value& other) const;

private:
    // The number or date of the kind held, beside the text: copied without any dispatch on the
    // kind, which a record of many values does often.
    union Number {
        std::int16_t whole16;
        float single;
        double real;
        qint64 julianDay;
    };

    Kind m_kind = Kind::Empty;
    Number m_number{};
    QString m_text;
};

} // namespace ombrelix::model

#pragma once

#include "report/pagecanvas.h"

#include <QString>
#include <QStringList>

using namespace ombrelix::report;

// A page canvas that writes down every operation as one line of text, and can be told to report
// a failure at its n-th operation (counting from 1) to stand in for a failing printer.
class RecordingCanvas final : public PageCanvas {
public:
    explicit RecordingCanvas(int failAt = 0) : m_failAt(failAt) {}

    bool setTypeface(const QString& family) override { return record("typeface " + family); }
    bool setFont(int points, bool bold) override
    {
        return record(QStringLiteral("font %1%2").arg(points).arg(bold ? " bold" : ""));
    }
    bool setPenWidth(int devicePixels) override
    {
        return record(QStringLiteral("pen %1").arg(devicePixels));
    }
    bool text(int x, int y, const QString& text) override
    {
        return record(QStringLiteral("text %1 %2 [%3]").arg(x).arg(y).arg(text));
    }
    bool line(int x1, int y1, int x2, int y2) override
    {
        return record(QStringLiteral("line %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2));
    }
    bool endDocument() override { return record(QStringLiteral("end")); }

    const QStringList& operations() const { return m_operations; }

private:
    bool record(const QString& operation)
    {
        m_operations << operation;
        return m_operations.size() != m_failAt;
    }

    int m_failAt;
    QStringList m_operations;
};

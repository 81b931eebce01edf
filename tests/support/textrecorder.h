#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <optional>
#include <vector>

// A paint device that draws nothing and records where each text would be drawn, in device
// pixels, with the clip in force then: a text clipped by its painter shows as a rectangle that
// leaves its clip.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF rect;                // the whole text, as wide as its glyphs advance
        std::optional<QRectF> clip; // the painter's clip, when one is set
    };

    explicit TextRecorder(QSize size) : m_size(size) {}
    ~TextRecorder() override = default;

    const std::vector<Text>& texts() const { return m_engine.texts; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 32;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QPainter* p = painter();
            const QRectF logical(at.x(), at.y() - item.ascent(), item.width(),
                                 item.ascent() + item.descent());
            Text t{item.text(), p->transform().mapRect(logical), std::nullopt};
            if (p->hasClipping())
                t.clip = p->transform().mapRect(p->clipBoundingRect());
            texts.push_back(t);
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<Text> texts;
    };

    QSize m_size;
    mutable Engine m_engine;
};

/*
 * Writes the WordprocessingML markup that places a floating chart in the text. The markup is a
 * w:drawing holding a wp:anchor positioned from the column and the paragraph, sized in EMU, with
 * no text wrapping. Its graphic points at the chart part through relationshipId. Element starts
 * and ends are paired within this one call, so the writer is back at the caller's element
 * afterwards.
 */
#include "platform/office/word/ChartDrawing.h"

#include "platform/office/graph/ChartXml.h"
#include "platform/office/word/Formats.h"
#include "platform/office/word/OoxmlNames.h"

#include <QXmlStreamWriter>

namespace tovu::platform::word {

using namespace ooxml;

void writeChartDrawing(QXmlStreamWriter& x, const FloatingChart& chart, qint64 id, const QString& relationshipId)
{
    // Converts points to EMU, rounded to a whole 64-bit value, as every size and offset below
    // needs.
    const auto emu = [](double points) { return QString::number(qRound64(points * kEmuPerPoint)); };
    const auto wp = [&](const char* n) { x.writeStartElement(QLatin1String(kWp), QLatin1String(n)); };
    const auto attrs = [&](std::initializer_list<std::pair<const char*, QString>> list) {
        for (const auto& [name, value] : list)
            x.writeAttribute(QLatin1String(name), value);
    };
    const QString zero = QStringLiteral("0");
    x.writeStartElement(QLatin1String(kW), QStringLiteral("drawing"));
    wp("anchor");
    // Adding id to a fixed base gives each drawing its own z-order, and a higher id draws in
    // front. simplePos="0" makes the position come from positionH and positionV rather than the
    // simplePos element.
    attrs({{"distT", zero}, {"distB", zero}, {"distL", QStringLiteral("114300")}, {"distR", QStringLiteral("114300")},
           {"simplePos", zero}, {"relativeHeight", QString::number(251658240 + id)}, {"behindDoc", zero},
           {"locked", zero}, {"layoutInCell", QStringLiteral("1")}, {"allowOverlap", QStringLiteral("1")}});
    // The schema requires simplePos even though the attribute above leaves it unused.
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("simplePos"));
    attrs({{"x", zero}, {"y", zero}});
    wp("positionH");
    x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("column"));
    // chart.left and chart.top are in points, measured from the column edge and from the paragraph
    // respectively.
    x.writeTextElement(QLatin1String(kWp), QStringLiteral("posOffset"), emu(chart.left));
    x.writeEndElement();
    wp("positionV");
    x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("paragraph"));
    x.writeTextElement(QLatin1String(kWp), QStringLiteral("posOffset"), emu(chart.top));
    x.writeEndElement();
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("extent"));
    attrs({{"cx", emu(chart.width)}, {"cy", emu(chart.height)}});
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("effectExtent"));
    attrs({{"l", zero}, {"t", zero}, {"r", zero}, {"b", zero}});
    // wrapNone lets text run over or under the chart instead of around it.
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("wrapNone"));
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("docPr"));
    // The docPr id must differ between drawings in the part, so the caller's id serves as both the
    // number and the name.
    attrs({{"id", QString::number(id)}, {"name", QStringLiteral("Chart %1").arg(id)}});
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("cNvGraphicFramePr"));
    x.writeStartElement(QLatin1String(kA), QStringLiteral("graphic"));
    x.writeStartElement(QLatin1String(kA), QStringLiteral("graphicData"));
    x.writeAttribute(QStringLiteral("uri"), QLatin1String(graph::kChartNamespace));
    // Declaring the chart namespace on graphicData gives the chart element below the "c" prefix.
    x.writeNamespace(QLatin1String(graph::kChartNamespace), QStringLiteral("c"));
    x.writeEmptyElement(QLatin1String(graph::kChartNamespace), QStringLiteral("chart"));
    x.writeAttribute(QLatin1String(kR), QStringLiteral("id"), relationshipId);
    // The chart element was written empty, so four ends close graphicData, graphic, anchor and
    // drawing.
    x.writeEndElement();  // graphicData
    x.writeEndElement();  // graphic
    x.writeEndElement();  // anchor
    x.writeEndElement();  // drawing
}

}  // namespace tovu::platform::word

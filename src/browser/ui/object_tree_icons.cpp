/*
 * Draws the object tree's images in code at 16 by 16 pixels and caches them for the life of the
 * program. lookOf gives each object kind a colour and a short glyph. drawKind draws five kinds
 * (tables, jobs, triggers, users, tablespaces) as small pictures and every other kind as a rounded
 * badge with its glyph. folderIcon and objectKindIcon each draw once, on their first call, and
 * then return the stored icon. treeImage turns the tree's image index into one of these icons.
 */
#include "browser/ui/object_tree_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orv::browser {

namespace {

// Side of every image in pixels; all the drawing coordinates below assume it.
constexpr int kSize = 16;

// The colour and glyph of one kind, as chosen by lookOf.
struct KindLook {
    QColor colour;
    const char* glyph;  // one or two letters drawn on the badge
};

// Colours group related kinds: code in greens, data in blues, security in
// reds, storage in browns.
KindLook lookOf(ObjectKind kind) {
    // Kinds that drawKind pictures (Tables, Jobs, Triggers, Users, Tablespaces) get an empty
    // glyph, because their glyph is never drawn.
    switch (kind) {
        case ObjectKind::Functions:
            return {QColor(46, 139, 87), "f"};
        case ObjectKind::Procedures:
            return {QColor(34, 120, 60), "P"};
        case ObjectKind::Packages:
            return {QColor(0, 128, 128), "Pk"};
        case ObjectKind::Sequences:
            return {QColor(106, 90, 205), "#"};
        case ObjectKind::Synonyms:
            return {QColor(218, 165, 32), "="};
        case ObjectKind::Types:
            return {QColor(112, 128, 144), "T"};
        case ObjectKind::Libraries:
            return {QColor(139, 69, 19), "L"};
        case ObjectKind::Indexes:
            return {QColor(70, 130, 180), "I"};
        case ObjectKind::Tables:
            return {QColor(30, 90, 170), ""};
        case ObjectKind::Views:
            return {QColor(72, 61, 139), "V"};
        case ObjectKind::MaterializedViews:
            return {QColor(128, 0, 128), "M"};
        case ObjectKind::Jobs:
            return {QColor(205, 92, 0), ""};
        case ObjectKind::Triggers:
            return {QColor(200, 40, 40), ""};
        case ObjectKind::Users:
            return {QColor(178, 34, 34), ""};
        case ObjectKind::Profiles:
            return {QColor(160, 82, 45), "Pf"};
        case ObjectKind::Tablespaces:
            return {QColor(120, 100, 60), ""};
        case ObjectKind::Clusters:
            return {QColor(85, 107, 47), "C"};
    }
    // Reached only for a value that matches none of the cases above, which then shows as a grey
    // badge with "?".
    return {Qt::gray, "?"};
}

// Starts each image fully transparent, so only the drawn shape covers the tree's background.
QPixmap blankPixmap() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawBadge(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    // The rectangle runs from 1.5 to 14.5 (kSize - 3 = 13 wide), so the 1-pixel outline sits on
    // pixel centres and stays sharp with antialiasing.
    painter.drawRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 3, 3);
}

// Draws the glyph in white on top of the badge, which drawBadge must paint first.
void drawGlyph(QPainter& painter, const char* glyph) {
    QFont font = painter.font();
    // A two-letter glyph such as "Pk" is drawn at 8 px so it fits inside the badge; a single
    // letter such as "f" is drawn at 11 px.
    font.setPixelSize(std::char_traits<char>::length(glyph) > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString::fromLatin1(glyph));
}

// Kinds whose shape says more than a letter get a small picture instead.
void drawTable(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(Qt::white);
    // The frame of a grid: the filled bar from y 3 to 6 is the header, and the lines at y 9.5 and
    // x 6.5 and 10.5 divide the rest into two rows of three cells.
    painter.drawRect(QRectF(1.5, 2.5, 13, 11));
    painter.fillRect(QRectF(2, 3, 12, 3), colour);
    painter.setPen(QPen(colour, 1));
    painter.drawLine(QPointF(2, 9.5), QPointF(14, 9.5));
    painter.drawLine(QPointF(6.5, 6), QPointF(6.5, 13));
    painter.drawLine(QPointF(10.5, 6), QPointF(10.5, 13));
}

// A filled dial with two white hands from the centre (8,8), one straight up and one down to the
// right.
void drawClock(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 8), QPointF(8, 4));
    painter.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

// A closed six-point zigzag path that spans nearly the full height, from y 1 to y 15.
void drawBolt(QPainter& painter, const QColor& colour) {
    QPainterPath bolt;
    bolt.moveTo(9.5, 1);
    bolt.lineTo(3.5, 9);
    bolt.lineTo(7.5, 9);
    bolt.lineTo(6, 15);
    bolt.lineTo(12.5, 6.5);
    bolt.lineTo(8.5, 6.5);
    bolt.closeSubpath();
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(colour);
    painter.drawPath(bolt);
}

// A round head above a body whose curved top is a cubic from (2,15) to (14,15).
void drawPerson(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(5, 1.5, 6, 6));
    QPainterPath body;
    body.moveTo(2, 15);
    body.cubicTo(2, 8, 14, 8, 14, 15);
    body.closeSubpath();
    painter.drawPath(body);
}

void drawCylinder(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(colour);
    // The body and the lower ellipse are drawn outlined. The rectangle without a pen then paints
    // over the upper arc of that ellipse inside the body, so only the curved bottom edge stays
    // visible. It stops half a pixel inside the side outlines at 2.5 and 13.5.
    painter.drawRect(QRectF(2.5, 4, 11, 9));
    painter.drawEllipse(QRectF(2.5, 10, 11, 5));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(3, 4, 10, 9));
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(colour.lighter(140));
    // The lighter top ellipse is drawn last, so it covers the top of the body.
    painter.drawEllipse(QRectF(2.5, 1.5, 11, 5));
}

// Picks a picture or badge-and-glyph for the kind, using the colour from lookOf.
QIcon drawKind(ObjectKind kind) {
    QPixmap pixmap = blankPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const KindLook look = lookOf(kind);
    switch (kind) {
        case ObjectKind::Tables:
            drawTable(painter, look.colour);
            break;
        case ObjectKind::Jobs:
            drawClock(painter, look.colour);
            break;
        case ObjectKind::Triggers:
            // Triggers use a fixed yellow instead of their red from lookOf.
            drawBolt(painter, QColor(240, 190, 30));
            break;
        case ObjectKind::Users:
            drawPerson(painter, look.colour);
            break;
        case ObjectKind::Tablespaces:
            drawCylinder(painter, look.colour);
            break;
        default:
            drawBadge(painter, look.colour);
            drawGlyph(painter, look.glyph);
            break;
    }
    // Ends painting, so the pixmap is complete before QIcon takes it.
    painter.end();
    return QIcon(pixmap);
}

QIcon drawFolder() {
    QPixmap pixmap = blankPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor body(240, 200, 80);
    painter.setPen(QPen(body.darker(150), 1));
    painter.setBrush(body.darker(110));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(body);
    painter.drawRect(QRectF(1.5, 6.5, 13, 7));
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon folderIcon() {
    // A function-local static, so it is drawn once, on the first call.
    static const QIcon icon = drawFolder();
    return icon;
}

QIcon objectKindIcon(ObjectKind kind) {
    // Built once, on the first call, by drawing one icon for each value from 0 to kObjectKindCount
    // - 1 cast to ObjectKind.
    static const std::array<QIcon, kObjectKindCount> icons = [] {
        std::array<QIcon, kObjectKindCount> drawn;
        for (int index = 0; index < kObjectKindCount; ++index) {
            drawn[static_cast<std::size_t>(index)] = drawKind(static_cast<ObjectKind>(index));
        }
        return drawn;
    }();
    // The cached icon is looked up by kindIndex of the kind, not by a direct cast.
    return icons[static_cast<std::size_t>(kindIndex(kind))];
}

QIcon treeImage(int imageIndex) {
    if (imageIndex == kFolderIcon) {
        return folderIcon();
    }
    // Object images start at kFirstObjectIcon, so index kFirstObjectIcon + 3 asks kindFromIndex
    // for 3. An index that gives no kind falls through to the empty icon.
    if (const auto kind = kindFromIndex(imageIndex - kFirstObjectIcon)) {
        return objectKindIcon(*kind);
    }
    return {};
}

}  // namespace orv::browser

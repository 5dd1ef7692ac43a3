/*
 * Builds the argument maps for the platform channel's share, save and print calls, and the PNG
 * file names inside them. Both file names run the picture id through safeName. Both maps get
 * "anchor" only when anchorOf found a visible control, and the print map gets "sheets" only for a
 * page printed on several sheets.
 */
#include "export/export_arguments.h"

#include <QWidget>

namespace tinterra {
namespace {

// Each UTF-16 unit that is not an ASCII letter, digit, "_" or "-" becomes "_", so the length is
// kept: "cat 02/ä" gives "cat_02__".
QString safeName(const QString& pictureId) {
    QString name = pictureId;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                           u == u'_' || u == u'-';
        if (!plain) c = QLatin1Char('_');
    }
    return name;
}

void addAnchor(QVariantMap& arguments, const std::optional<QVariantList>& anchor) {
    // Without an anchor the key is left out rather than set to an empty list.
    if (anchor) arguments.insert(QStringLiteral("anchor"), *anchor);
}

}  // namespace

QString exportFileName(const QString& pictureId) {
    return QStringLiteral("Tinterra-") + safeName(pictureId) + QStringLiteral(".png");
}

QString printFileName(const QString& pictureId, PicturePrintMode mode) {
    return QStringLiteral("Tinterra-") + safeName(pictureId) + QLatin1Char('-') +
           QString::fromLatin1(printModeName(mode)) + QStringLiteral(".png");
}

std::optional<QVariantList> anchorOf(const QWidget* control) {
    // A missing or hidden control gives no anchor, so the maps carry no "anchor" key.
    if (!control || !control->isVisible()) return std::nullopt;
    // The control's own origin is mapped into its top-level window. For example, a control 40 px
    // from the window's left and 300 px from its top gives [40, 300, width, height].
    const QPoint corner = control->mapTo(control->window(), QPoint(0, 0));
    return QVariantList{double(corner.x()), double(corner.y()), double(control->width()),
                        double(control->height())};
}

QVariantMap exportArguments(const QByteArray& png, const QString& title, const QString& shareLabel,
                            const QString& pictureId, const std::optional<QVariantList>& anchor) {
    QVariantMap arguments{{QStringLiteral("bytes"), png},
                          {QStringLiteral("title"), title},
                          {QStringLiteral("shareLabel"), shareLabel},
                          {QStringLiteral("filename"), exportFileName(pictureId)}};
    addAnchor(arguments, anchor);
    return arguments;
}

QVariantMap printArguments(const QByteArray& page, const QString& title, const QString& pictureId,
                           PicturePrintMode mode, const std::optional<QVariantList>& anchor,
                           const QList<QByteArray>& sheets) {
    QVariantMap arguments{{QStringLiteral("bytes"), page},
                          {QStringLiteral("title"), title},
                          {QStringLiteral("filename"), printFileName(pictureId, mode)}};
    addAnchor(arguments, anchor);
    // The default empty list and a single sheet add nothing. With two or more sheets, every one of
    // them goes in, in the order given.
    if (sheets.size() > 1) {
        QVariantList pngs;
        for (const QByteArray& sheet : sheets) pngs.append(sheet);
        arguments.insert(QStringLiteral("sheets"), pngs);
    }
    return arguments;
}

}  // namespace tinterra

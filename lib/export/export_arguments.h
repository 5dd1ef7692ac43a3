#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "app/picture_print_mode.h"

class QWidget;

namespace tinterra {

// "Tinterra-" + the picture id with every character outside A–Z, a–z, 0–9, "_" and "-" made "_"
// + ".png": an id can never name another folder ("/", "..") or an odd file.
QString exportFileName(const QString& pictureId);
// The same with "-" and the mode's name before ".png" ("Tinterra-cat-02-empty.png").
QString printFileName(const QString& pictureId, PicturePrintMode mode);

// The box of `control` in its window's logical pixels (left, top, width, height), or none when
// it is not on screen.
std::optional<QVariantList> anchorOf(const QWidget* control);

// What "shareImage" and "saveImage" get: "bytes", "title", "shareLabel", "filename" and, when
// there is one, "anchor".
QVariantMap exportArguments(const QByteArray& png, const QString& title, const QString& shareLabel,
                            const QString& pictureId, const std::optional<QVariantList>& anchor);
// What "printImage" gets: "bytes", "title", "filename" and, when there is one, "anchor"; for a
// page printed on several sheets also "sheets", every sheet's PNG in order (the page first).
QVariantMap printArguments(const QByteArray& page, const QString& title, const QString& pictureId,
                           PicturePrintMode mode, const std::optional<QVariantList>& anchor,
                           const QList<QByteArray>& sheets = {});

}  // namespace tinterra

/*
 * Builds a skin sheet picture and stores it on disk. composeSheet fills an RGB image with the
 * theme's body colour and pastes each item's PartPainter rendering into its rectangle. It then
 * repeats each rectangle's edge pixels into the surrounding padding. writeImage writes the result
 * to a ".part" file, as JPEG through libjpeg or otherwise as BMP, and moves it onto the target
 * name only after writing has succeeded.
 */
#include "tools/skinbuild/sheet_writer.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "tools/skinbuild/part_painter.h"

namespace lexaro::skinbuild {

namespace {

// Repeats the rectangle's outermost pixels `width` pixels outwards.
void bleedEdges(QImage& image, const app::PartRect& r, int width) {
    // Rectangle bounds are inclusive. The sides are spread first, along the rectangle's own rows.
    // The top and bottom rows are then copied across the widened span, so the corner blocks take
    // the corner pixels' colours. Pixels beyond the image border are skipped.
    const int w = image.width(), h = image.height();
    auto at = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int d = 1; d <= width; ++d) {
            if (r.left - d >= 0) at(r.left - d, y) = at(r.left, y);
            if (r.right + d < w) at(r.right + d, y) = at(r.right, y);
        }
    }
    int left = std::max(0, r.left - width), right = std::min(w - 1, r.right + width);
    for (int d = 1; d <= width; ++d) {
        for (int x = left; x <= right; ++x) {
            if (r.top - d >= 0) at(x, r.top - d) = at(x, r.top);
            if (r.bottom + d < h) at(x, r.bottom + d) = at(x, r.bottom);
        }
    }
}

}  // namespace

QImage composeSheet(app::SkinSheet sheet, const SkinTheme& theme) {
    app::PixelSize size = app::skinSheetSize(sheet);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(theme.body);
    PartPainter painter(theme);
    auto items = app::skinSheetItems(sheet);
    {
        // Source mode replaces pixels outright instead of blending them over the body fill. The
        // painter closes at the end of this block, before bleedEdges writes to the scan lines
        // directly.
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const auto& item : items) p.drawImage(item.rect.left, item.rect.top, painter.render(item));
    }
    // With a padding of 6, each part's edge is repeated 3 pixels outwards.
    int bleed = app::skinSheetPadding(sheet) / 2;
    for (const auto& item : items) bleedEdges(image, item.rect, bleed);
    return image;
}

namespace {

// JPEG with full colour resolution (no chroma subsampling): the skin's
// small saturated icons would otherwise blur at their edges.
bool writeJpeg(const QImage& image, const QString& path, int quality, QString* error) {
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        if (error) *error = QStringLiteral("cannot create ") + path;
        return false;
    }
    // RGB888 stores red, green and blue bytes in the order that JCS_RGB with three components
    // expects, so each scan line is passed on unchanged.
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it comes after that field. The sampling factors
    // are overridden after it because the defaults subsample chroma.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // A buffered write can first fail on flush or close, so both results count.
    bool ok = std::fflush(file) == 0;
    ok &= std::fclose(file) == 0;
    if (!ok && error) *error = QStringLiteral("cannot write ") + path;
    return ok;
}

}  // namespace

bool writeImage(const QImage& image, const QString& path, QString* error) {
    QString temporary = path + QStringLiteral(".part");
    bool written = false;
    // Only ".jpg", in any letter case, selects JPEG. Every other name is written as BMP.
    if (path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) {
        written = writeJpeg(image, temporary, 96, error);
    } else {
        QImageWriter writer(temporary, "bmp");
        written = writer.write(image);
        if (!written && error) *error = writer.errorString();
    }
    if (!written) {
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old one is removed first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        if (error) *error = QStringLiteral("cannot replace ") + path;
        QFile::remove(temporary);
        return false;
    }
    return true;
}

}  // namespace lexaro::skinbuild

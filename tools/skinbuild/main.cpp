// Draws the skin pictures of LX and the pictures its HTML pages show:
//   LX_skin1.bmp, LX_skin2.bmp        standard screens (and 640 x 480, 480 x 640)
//   LX_skin1_L.jpg, LX_skin2_L.jpg    high-resolution screens
//   LX_logo.bmp, Help_pct1..7.bmp     About and "What can I say" pages
// The part table the program uses comes from the same source
// (app/skin/skin_parts.cpp), so the pictures and the table always agree.
//
// Usage: skinbuild <output folder>

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/skinbuild/help_pictures.h"
#include "tools/skinbuild/sheet_writer.h"
#include "tools/skinbuild/skin_theme.h"

using namespace lexaro;

namespace {

bool write(const QImage& image, const QDir& folder, const QString& name) {
    QString error;
    if (skinbuild::writeImage(image, folder.filePath(name), &error)) return true;
    std::fprintf(stderr, "skinbuild: %s: %s\n", qPrintable(folder.filePath(name)), qPrintable(error));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // No screen is needed: everything is drawn into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr const char* kUsage = "usage: skinbuild <output folder>\n";
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option is never taken for a folder to create and draw into.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        if (argc == 2) std::fprintf(stderr, "skinbuild: '%s' is not an output folder\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "skinbuild: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    try {
        for (int number : {1, 2}) {
            skinbuild::SkinTheme theme = skinbuild::skinTheme(number);
            QString stem = QStringLiteral("LX_skin%1").arg(number);
            ok &= write(skinbuild::composeSheet(app::SkinSheet::Standard, theme), folder, stem + ".bmp");
            ok &= write(skinbuild::composeSheet(app::SkinSheet::HighResolution, theme), folder, stem + "_L.jpg");
        }
        ok &= write(skinbuild::logoPicture(), folder, QStringLiteral("LX_logo.bmp"));
        for (int row = 1; row <= 7; ++row) {
            ok &= write(skinbuild::helpPicture(row), folder, QStringLiteral("Help_pct%1.bmp").arg(row));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skinbuild: %s\n", e.what());
        return 1;
    }
    return ok ? 0 : 1;
}

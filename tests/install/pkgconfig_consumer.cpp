// A program built with `c++ pkgconfig_consumer.cpp $(pkg-config --cflags --libs VamoZolvar)`
// (VamoZolvarQt6 for Qt 6) and nothing else: the namespaced and the short include form, the
// same in both generations, the version macros, a barcode.
#include <Zolvar/zolvar.h>
#include <Zolvar/zolvar_version.h>
#include <zolvar.h>
#include <zolvar_version.h>

#include <cstdio>
#include <cstring>
#include <memory>

static_assert(ZOLVAR_QT_MAJOR_VERSION == QT_VERSION_MAJOR, "the headers of this program's Qt");
static_assert(ZOLVAR_VERSION
                  == ZOLVAR_VERSION_CHECK(ZOLVAR_VERSION_MAJOR, ZOLVAR_VERSION_MINOR,
                                          ZOLVAR_VERSION_PATCH),
              "ZOLVAR_VERSION is the version's number");
static_assert(ZOLVAR_VERSION_CHECK(0, 1, 0) < ZOLVAR_VERSION_CHECK(0, 1, 1)
                  && ZOLVAR_VERSION_CHECK(0, 255, 255) < ZOLVAR_VERSION_CHECK(1, 0, 0),
              "versions compare in order");

// argv[1]: the version pkg-config reports for the package.
int main(int argc, char *argv[])
{
    if (argc != 2 || std::strcmp(argv[1], ZOLVAR_VERSION_STRING) != 0) {
        std::printf("headers of version %s, package of version %s\n", ZOLVAR_VERSION_STRING,
                    argc > 1 ? argv[1] : "?");
        return 1;
    }
    char fromNumbers[32];
    std::snprintf(fromNumbers, sizeof fromNumbers, "%d.%d.%d", ZOLVAR_VERSION_MAJOR,
                  ZOLVAR_VERSION_MINOR, ZOLVAR_VERSION_PATCH);
    if (std::strcmp(fromNumbers, ZOLVAR_VERSION_STRING) != 0) {
        std::printf("version numbers %s differ from the string %s\n", fromNumbers,
                    ZOLVAR_VERSION_STRING);
        return 1;
    }
    std::unique_ptr<Zolvar::AbstractBarcode> barcode(Zolvar::createBarcode(Zolvar::DataMatrix));
    barcode->setData(QStringLiteral("pkg-config"));
    const QImage image = barcode->toImage(QSizeF(100, 100));
    if (image.isNull() || !image.save(QStringLiteral("pkgconfig.png"))) {
        std::puts("no Data Matrix image written");
        return 1;
    }
    return 0;
}

// PngEncoderB: the PNG encoder that reads samples straight from a raster's storage. Besides
// packed ARGB rasters (the screen, encoded for screenshots) it takes byte storages with four
// samples per pixel (R, G, B, A) and one index per pixel, which it writes as an indexed PNG.
#pragma once

#include "render2d/PngEncoder.h"

namespace kxemu {

class PngEncoderB : public PngEncoder {
public:
    static constexpr std::uint8_t PLTE[4] = {'P', 'L', 'T', 'E'};
    // Transfer types of a raster's storage.
    static constexpr jint TYPE_BYTE = 0;
    static constexpr jint TYPE_USHORT = 1;
    static constexpr jint TYPE_INT = 3;

    // A raster image: width x height pixels of `numDataElements` elements each, stored row
    // by row in the vector of its transfer type, with an indexed colour model's palette
    // (0xRRGGBB entries) for one-byte indexed storages.
    //   TYPE_INT, 1 element: packed 0xAARRGGBB (a Surface);
    //   TYPE_BYTE, 4 elements: R, G, B, A bytes; TYPE_BYTE, 1 element: palette indexes;
    //   TYPE_USHORT, 1 element: 5-6-5 RGB.
    struct Raster {
        jint width = 0;
        jint height = 0;
        jint transferType = TYPE_INT;
        jint numDataElements = 1;
        std::shared_ptr<const platform::Surface> ints;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint16_t> shorts;
        std::vector<std::uint32_t> palette;

        static std::shared_ptr<Raster> of(std::shared_ptr<const platform::Surface> surface);
    };

    PngEncoderB() = default;
    explicit PngEncoderB(std::shared_ptr<const Raster> image, bool encodeAlpha = NO_ALPHA,
                         jint filter = FILTER_NONE, jint compLevel = 0);
    // A packed ARGB raster.
    explicit PngEncoderB(std::shared_ptr<const platform::Surface> image,
                         bool encodeAlpha = NO_ALPHA, jint filter = FILTER_NONE,
                         jint compLevel = 0);

    void setImage(std::shared_ptr<const Raster> image);
    void setImage(std::shared_ptr<const platform::Surface> image);

    java::lang::Array<jbyte> pngEncode(bool encodeAlpha) override;
    using PngEncoder::pngEncode;

protected:
    bool emuPictureSize(jint& width, jint& height) const override;
    void emuWriteChunksBeforeData() override;
    void emuFetchRow(jint y, std::uint8_t* out) const override;
    std::uint8_t emuColorType() const override;

private:
    std::shared_ptr<const Raster> m_raster;

    bool establishStorageInfo();
    bool indexed() const { return m_bytesPerPixel == 1; }
};

} // namespace kxemu

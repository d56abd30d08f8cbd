/*
 * Reaches the bitmap reader and the 256-colour writer of CImageBuffer only where the class has
 * them, by testing at compile time whether the call would compile. The Available functions return
 * the same constants that choose the branch in Load and Save8, so the two cannot disagree.
 */
#include "app/BitmapFiles.h"

#include "image/ImageBuffer.h"

namespace {

template <class Image>
constexpr bool kCanLoad = requires(Image& image, const std::string& path) { image.LoadBmp(path); };
template <class Image>
constexpr bool kCanSave8 = requires(const Image& image, const std::string& path) { image.SaveBmp8(path); };

// This must stay a template: only there is the branch not taken left uninstantiated, so that a
// missing LoadBmp does not stop the build.
template <class Image>
bool Load(Image& image, const std::string& path)
{
    if constexpr (kCanLoad<Image>)
        return bool(image.LoadBmp(path));
    else
        return false;
}

template <class Image>
bool Save8(const Image& image, const std::string& path)
{
    if constexpr (kCanSave8<Image>)
        return bool(image.SaveBmp8(path));
    else
        return false;
}

}  // namespace

bool BitmapReadingAvailable()
{
    return kCanLoad<CImageBuffer>;
}

bool Bitmap256WritingAvailable()
{
    return kCanSave8<CImageBuffer>;
}

bool LoadBitmapFile(CImageBuffer& image, const std::string& path)
{
    return Load(image, path);
}

bool SaveBitmapFile8(const CImageBuffer& image, const std::string& path)
{
    return Save8(image, path);
}

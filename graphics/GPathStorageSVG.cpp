#include "graphics/GPathStorageSVG.h"

namespace TNC {

int GPathStorageSVG::LoadFile(const char*) { return 1; }

int GPathStorageSVG::LoadData(const char*, int) { return 1; }

void GPathStorageSVG::GetSize(int& w, int& h) const
{
    w = int(viewBoxWidth);
    h = int(viewBoxHeight);
}

void GPathStorageSVG::GetViewBox(double& x, double& y, double& w, double& h) const
{
    x = viewBoxX;
    y = viewBoxY;
    w = viewBoxWidth;
    h = viewBoxHeight;
}

void GPathStorageSVG::GetScale(double& x, double& y) const
{
    x = scaleX;
    y = scaleY;
}

void GPathStorageSVG::GetOffset(double& x, double& y) const
{
    x = offsetX;
    y = offsetY;
}

void GPathStorageSVG::AddMetaStyle(MetaPathStyle& style, int) { styles.push_back(style); }

}  // namespace TNC

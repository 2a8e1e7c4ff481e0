#ifndef PELASTRUM_VIEWPAN_H
#define PELASTRUM_VIEWPAN_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

/// The plane view's pan: the point drawn at the centre of the area, in
/// metres from the origin (x to the right, y upward), and how the gestures
/// move it. (0, 0), as at start, is no pan. A plain value.
struct ViewPan
{
    double x = 0.0, y = 0.0; ///< m from the origin

    /// Whether the view is moved off its origin.
    bool IsPanned() const { return x != 0.0 || y != 0.0; }

    /// The pan that moves what is drawn by (dx, dy) px (x to the right, y
    /// downward, as the pointer moves) from where this pan draws it, at zoom
    /// px/m. Itself when zoom is not finite and positive.
    ViewPan MovedBy(double dx, double dy, float zoom) const;

    /// The pan after the zoom goes from zoom to newZoom (px/m) with pixel
    /// (px, py) kept on the same world point, in an area whose centre pixel
    /// is (cx, cy). Itself when either zoom is not finite and positive.
    ViewPan ZoomedAbout(double px, double py, double cx, double cy, float zoom,
                        float newZoom) const;

    /// The pan that draws the point (dx, dy) m from the origin on pixel (X,
    /// Y) of an area whose centre pixel is (cx, cy) at zoom px/m, the mapping
    /// truncating as PlaneMapping does (the point is put half a pixel in from
    /// the pixel's edge nearer the centre). Itself when zoom is not finite
    /// and positive.
    ViewPan Putting(double dx, double dy, int X, int Y, int cx, int cy, float zoom) const;
};

#endif // PELASTRUM_VIEWPAN_H

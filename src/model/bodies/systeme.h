#ifndef PELASTRUM_SYSTEME_H
#define PELASTRUM_SYSTEME_H

/// One body of the universe: a point mass in the plane with a colour.
/// A plain value type; every value (zero, negative, infinite, NaN) is stored
/// unchanged. SI units throughout, all quantities in single precision.
class systeme
{
public:
    /// Body at rest at the origin with mass 1 kg and radius 1 m, black.
    systeme() = default;
    /// Position (m), velocity (m/s), mass (kg), radius (m); black.
    /// The old velocity starts equal to the velocity.
    systeme(float x, float y, float vx, float vy, float mass, float radius);

    float GetX() const { return cx; }           ///< x position, m
    float GetY() const { return cy; }           ///< y position, m
    float GetVx() const { return cvx; }         ///< x velocity, m/s
    float GetVy() const { return cvy; }         ///< y velocity, m/s
    float GetOVx() const { return covx; }       ///< x velocity before the last SetVx, m/s
    float GetOVy() const { return covy; }       ///< y velocity before the last SetVy, m/s
    float GetMass() const { return cmass; }     ///< mass, kg
    float GetRadius() const { return cradius; } ///< radius, m (drawn and saved only)

    void SetX(float x) { cx = x; } ///< x position, m; velocities untouched
    void SetY(float y) { cy = y; } ///< y position, m; velocities untouched
    /// New x velocity (m/s); the current one becomes the old x velocity.
    void SetVx(float vx)
    {
        covx = cvx;
        cvx = vx;
    }
    /// New y velocity (m/s); the current one becomes the old y velocity.
    void SetVy(float vy)
    {
        covy = cvy;
        cvy = vy;
    }

    unsigned char GetRed() const { return cr; }   ///< red channel, 0-255
    unsigned char GetGreen() const { return cg; } ///< green channel, 0-255
    unsigned char GetBlue() const { return cb; }  ///< blue channel, 0-255
    /// Colour of the body, one byte per channel.
    void SetRGB(unsigned char r, unsigned char g, unsigned char b)
    {
        cr = r;
        cg = g;
        cb = b;
    }

private:
    float covx = 0.0f;    // m/s, x velocity before the last SetVx
    float covy = 0.0f;    // m/s, y velocity before the last SetVy
    float cx = 0.0f;      // m
    float cy = 0.0f;      // m
    float cvx = 0.0f;     // m/s
    float cvy = 0.0f;     // m/s
    float cmass = 1.0f;   // kg
    float cradius = 1.0f; // m
    unsigned char cr = 0;
    unsigned char cg = 0;
    unsigned char cb = 0;
};

#endif // PELASTRUM_SYSTEME_H

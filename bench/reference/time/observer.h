// The observer's position, converted from WGS 84 to the Tokyo Datum with the simplified linear
// transformation for Japan.
#pragma once

namespace tsukihi {

struct geographic_position {
    double latitude;   // degrees, north positive
    double longitude;  // degrees, east positive
};

// Both lines use the given latitude and longitude; the coefficients apply to degrees directly.
inline geographic_position to_tokyo_datum(double latitude, double longitude) {
    return {latitude * 1.00010696 - longitude * 0.000017467 - 0.0046024,
            latitude * 0.000046047 + longitude * 1.000083049 - 0.010041};
}

}  // namespace tsukihi

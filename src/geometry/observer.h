// The observer: a place on the Earth as the searches take it, and the shift of a WGS 84 position
// to the Tokyo Datum that the exported rules make first.
#pragma once

namespace tsukihi {

// The observer as the searches take it: latitude and longitude (degrees, north and east
// positive; in the Tokyo Datum for the exported rules, WGS 84 for the reentrant day) and the height
// above sea level (metres).
struct observer {
    double latitude;
    double longitude;
    double height;
};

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

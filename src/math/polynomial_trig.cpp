#include "math/polynomial_trig.h"

#include "math/vector_clones.h"

namespace tsukihi {

TSUKIHI_VECTOR_CLONES
void sincos_radians(const double* x, int n, double* sine, double* cosine) {
    bool in_range = true;
    for (int i = 0; i < n; ++i) in_range = in_range & (std::fabs(x[i]) < 1e6);
    if (!in_range) {
        for (int i = 0; i < n; ++i) {
            const sine_cosine v = sincos_radians(x[i]);
            sine[i] = v.sine;
            cosine[i] = v.cosine;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        TSUKIHI_TRIG_CALL(x[i]);
        TSUKIHI_TRIG_CALL(x[i]);
        const polynomial_trig::reduced a = polynomial_trig::reduce_radians(x[i]);
        const sine_cosine v =
            polynomial_trig::turned_by_arithmetic(polynomial_trig::kernel(a.r), a.k);
        sine[i] = v.sine;
        cosine[i] = v.cosine;
    }
}

}  // namespace tsukihi

// The numerical steps of the eclipse searches: the least value of a smooth function of time and
// the instants, on either side of it, where another crosses zero. Time is a Julian Day.
#pragma once

#include <cmath>

namespace tsukihi::eclipse_solvers {

inline constexpr double kStep = 0.004;          // days: the step of the numerical derivatives
inline constexpr double kTimeTolerance = 1e-7;  // days, 0.009 s
inline constexpr int kMaxIterations = 40;

// The instant near t where the smooth function f is least: Newton's method on its derivative,
// both taken by central differences, each step bounded by max_step (days).
template <typename F>
double minimum_near(double t, F f, double max_step = 0.05) {
    for (int i = 0; i < kMaxIterations; ++i) {
        const double minus = f(t - kStep), here = f(t), plus = f(t + kStep);
        const double slope = (plus - minus) / (2.0 * kStep);
        const double curvature = (plus - 2.0 * here + minus) / (kStep * kStep);
        double step = curvature > 0.0 ? -slope / curvature : (slope > 0.0 ? -max_step : max_step);
        if (step > max_step) step = max_step;
        if (step < -max_step) step = -max_step;
        t += step;
        if (std::fabs(step) < kTimeTolerance) break;
    }
    return t;
}

// The curvature of f at t, by central differences.
template <typename F>
double curvature_at(double t, F f) {
    return (f(t + kStep) - 2.0 * f(t) + f(t - kStep)) / (kStep * kStep);
}

// The zero of g between a and b, where g takes opposite signs (ga and gb): the Illinois form of
// the regula falsi, which keeps the zero bracketed and converges faster than linearly.
template <typename G>
double root_between(double a, double ga, double b, double gb, G g) {
    double c = a;
    for (int i = 0; i < 2 * kMaxIterations; ++i) {
        const double next = (a * gb - b * ga) / (gb - ga);
        if (i > 0 && std::fabs(next - c) < kTimeTolerance) return next;
        c = next;
        const double gc = g(c);
        if (gc == 0.0) return c;
        if ((gc < 0.0) != (gb < 0.0)) {
            a = b;
            ga = gb;
        } else {
            ga *= 0.5;
        }
        b = c;
        gb = gc;
    }
    return c;
}

// The zero of g on one side (direction -1 before, +1 after) of t_inside, where g < 0: the
// bracket opens from `guess` days away, doubling until g is positive (at most a day away).
// t_inside itself when g is not negative there or no crossing comes within the day.
template <typename G>
double crossing_from(double t_inside, double direction, double guess, G g) {
    const double inside = g(t_inside);
    if (!(inside < 0.0)) return t_inside;
    double width = guess > 0.001 ? guess : 0.001;
    for (; width < 1.0; width *= 2.0) {
        const double t = t_inside + direction * width;
        const double value = g(t);
        if (value >= 0.0) return root_between(t_inside, inside, t, value, g);
    }
    return t_inside;
}

// The two instants, before and after the least separation at t_min, at which separation(t)
// equals limit(t) (both radians, or any one unit). The separation's square has its least value
// `least` squared at t_min with curvature c: the motion there is uniform enough for the first
// width of the brackets.
template <typename Sep, typename Lim>
void crossings(double t_min, double least, double c, Sep separation, Lim limit, double& before,
               double& after) {
    const double speed = std::sqrt(c / 2.0);
    const double l = limit(t_min);
    const double half = std::sqrt(std::fmax(l * l - least * least, 0.0)) / speed;
    auto g = [&](double t) { return separation(t) - limit(t); };
    before = crossing_from(t_min, -1.0, 1.2 * half, g);
    after = crossing_from(t_min, 1.0, 1.2 * half, g);
}

}  // namespace tsukihi::eclipse_solvers

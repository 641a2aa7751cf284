// Types of the tsukihi package (tsukihi.js): an ES module only (import, not require), for
// Node 20 and later and for browsers. The declarations need no DOM library and no Node types:
// the few WebAssembly and URL shapes used are declared here as structures, so they compile with
// `--lib es2022` alone, with `--types node`, and with the DOM library.

/** The eight events of a day. */
export type EventName =
  | 'sunrise'
  | 'sunset'
  | 'sunTransit'
  | 'morningTwilight'
  | 'eveningTwilight'
  | 'moonrise'
  | 'moonset'
  | 'moonTransit';

/**
 * The twilights the rest of the world uses: dawn and dusk when the Sun's centre, seen from the
 * place with no refraction, stands 6 (civil), 12 (nautical) or 18 (astronomical) degrees below
 * the horizon.
 */
export type TwilightName =
  | 'civilDawn'
  | 'civilDusk'
  | 'nauticalDawn'
  | 'nauticalDusk'
  | 'astronomicalDawn'
  | 'astronomicalDusk';

/**
 * ok: the event happens on the date; none: not on this date (it does on a neighbouring one);
 * above: the body stays above the event's altitude all day (midnight sun; twilight all night);
 * below: it stays below it all day (polar night).
 */
export type Status = 'ok' | 'none' | 'above' | 'below';

export type PhaseKey = 'new' | 'firstQuarter' | 'full' | 'lastQuarter';

export interface DayEvent {
  status: Status;
  /** Hours of the civil date, [0, 24); null unless status is 'ok'. */
  hours: number | null;
  /** Azimuth (degrees from north through east) of a rise, set or twilight; altitude of a transit. */
  angle: number | null;
  /** "HH:MM", rounded to the nearest minute; null unless status is 'ok'. */
  time: string | null;
  /** The instant (to the millisecond); null unless status is 'ok'. */
  at: Date | null;
}

/** A civil date as year, month (1-12) and day (1-31). */
export interface CivilDate {
  year: number;
  month: number;
  day: number;
}

/** A civil date: date as 'YYYY-MM-DD' or as { year, month, day }, or year, month and day themselves. */
export type DateInput = { date: string | CivilDate } | CivilDate;

/**
 * The clock of a date: a UTC offset, or an IANA time zone whose offset at local noon of the date
 * is the date's clock (as the tsukihi program's --tz); neither is JST.
 */
export type ClockInput =
  | {
      /** The UTC offset of the date's clock in hours, -14 to 14 (default 9, JST). */
      utcOffset?: number;
      timeZone?: undefined;
    }
  | {
      /** An IANA time zone ('Europe/London'), from the runtime's Intl data. */
      timeZone: string;
      utcOffset?: undefined;
    };

export type PlaceInput = {
  /** Degrees, WGS 84, north positive, -90 to 90. */
  latitude: number;
  /** Degrees, WGS 84, east positive, -180 to 180. */
  longitude: number;
  /** Metres above sea level, -500 to 10000 (default 0). */
  height?: number;
};

export type DayOptions = DateInput & PlaceInput & ClockInput;

/** A civil date: 'YYYY-MM-DD' or { year, month, day }. */
export type DateValue = string | { year: number; month: number; day: number };

/** The dates from `from` to `to`, both included. */
export type DaysOptions = PlaceInput & ClockInput & { from: DateValue; to: DateValue };

export interface Term {
  /** The Sun's longitude of the solar term or seasonal day: 0, 15, ..., 345; 27, 117, 207, 297; 80; 100. */
  degree: number;
  name: string;
  nameEn: string;
  hours: number;
  time: string;
  /** The instant. */
  at: Date;
}

export interface Phase {
  index: 0 | 1 | 2 | 3;
  key: PhaseKey;
  name: string;
  nameEn: string;
}

export interface Day {
  year: number;
  month: number;
  day: number;
  date: string;
  /** The hours of the date's clock (a time zone's offset at local noon of the date). */
  utcOffset: number;
  /** The time zone asked for, or null. */
  timeZone: string | null;
  /** 0 Sunday ... 6 Saturday. */
  weekday: number;
  events: Record<EventName, DayEvent>;
  term: Term | null;
  phase: (Phase & { hours: number; time: string; at: Date }) | null;
  /** The Moon's age at 12:00 of the date, days since the new moon (not rounded). */
  moonAge: number;
  /** The illuminated fraction of the Moon's disc at 12:00, 0 to 1. */
  illuminated: number;
  /**
   * The world's twilights, each angle an azimuth (above: the Sun's centre stays above that
   * depth all day; below: below it); null from a library too old to compute them.
   */
  twilights: Record<TwilightName, DayEvent> | null;
  /**
   * Hours from sunrise to sunset, the Sun's upper limb above the almanac's horizon (24 under the
   * midnight sun, 0 in the polar night); null from a library too old to compute it.
   */
  dayLength: number | null;
  /** dayLength less the day before's (on the same UTC offset), hours; null as dayLength. */
  dayLengthChange: number | null;
}

export interface Instant {
  date: string;
  year: number;
  month: number;
  day: number;
  hours: number;
  time: string;
  /** The Julian Day (UT). */
  jdUt: number;
  /** The instant. */
  at: Date;
}

export type EclipseType = 'penumbral' | 'partial' | 'annular' | 'total' | 'hybrid';
export type LunarContactName = 'p1' | 'u1' | 'u2' | 'greatest' | 'u3' | 'u4' | 'p4';
export type SolarContactName = 'first' | 'second' | 'maximum' | 'third' | 'last';

/** The clock of a list: a UTC offset in hours (default 9, JST), or an IANA time zone whose offset in force at each instant is taken. */
export type ClockOptions = { utcOffset?: number; timeZone?: undefined } | { timeZone: string; utcOffset?: undefined };

interface EclipseBase {
  /** 部分日食, 金環日食, 皆既日食, 金環皆既日食, 半影月食, 部分月食, 皆既月食. */
  name: string;
  nameEn: string;
  type: EclipseType;
  /** Greatest eclipse on the clock asked for. */
  greatest: Instant;
  /** The instant of greatest eclipse. */
  at: Date;
  /** The Julian Day (UT) of greatest eclipse. */
  jdUt: number;
  /** The shadow's axis (solar) or the Moon's centre (lunar) from the Earth's centre or the shadow's axis at greatest, Earth radii, + north. */
  gamma: number;
}

export interface SolarEclipse extends EclipseBase {
  kind: 'solar';
  /** As the eclipse catalogues give it. */
  magnitude: number;
  /** Whether the shadow's axis meets the Earth. */
  central: boolean;
  /** The place of greatest eclipse, degrees north and east. */
  latitude: number;
  longitude: number;
}

export interface LunarEclipse extends EclipseBase {
  kind: 'lunar';
  /** Negative for a penumbral eclipse. */
  umbralMagnitude: number;
  penumbralMagnitude: number;
  /** The contacts the type has, on the clock asked for. */
  contacts: Partial<Record<LunarContactName, Instant>>;
}

export type Eclipse = SolarEclipse | LunarEclipse;

/** A contact seen from a place: the instant's fields (at null for a solar contact with the Sun below the horizon), the body's refracted altitude and whether it is above the horizon. */
export type EclipseContact = (Instant | { at: null }) & { altitude: number; above: boolean };

export interface LocalEclipse {
  kind: 'solar' | 'lunar';
  /** Solar: as seen there ('none' when the eclipse misses the place); lunar: the eclipse's. */
  type: EclipseType | 'none';
  /** The body's refracted centre above the horizon some time between the first and last contacts. */
  visible: boolean;
  /** Solar: (r☉ + r☾ − d) / 2r☉ at the maximum; lunar: the umbral magnitude. */
  magnitude: number;
  /** Solar: the fraction of the Sun's disc covered at the maximum; lunar: 0. */
  obscuration: number;
  contacts: Partial<Record<SolarContactName | LunarContactName, EclipseContact>>;
}

export type LocalEclipseOptions = {
  latitude: number;
  longitude: number;
  height?: number;
} & ClockOptions & (
  | { eclipse: Eclipse }
  | { kind: 'solar' | 'lunar'; jdUt: number }
  | { kind: 'solar' | 'lunar'; time: Date }
);

export interface Name {
  index: number;
  name: string;
  nameEn: string;
}

export interface CalendarDay {
  date: string;
  lunisolar: { year: number; month: number; leap: boolean; day: number };
  rokuyo: Name;
  dayKanshi: Name;
  /** The year's 干支, changing at 立春. */
  yearKanshi: Name;
  holiday: Name | null;
  seasonal: Name[];
}

export interface CalendarEntry extends Name {
  kind: 'holiday' | 'seasonal';
  date: string;
  year: number;
  month: number;
  day: number;
}

export type CalendarNameKind = 'rokuyo' | 'kanshi' | 'holiday' | 'seasonal';

/** A return code of the library other than success, with its text. */
export class TsukihiError extends Error {
  /** code: the library's return code (TSUKIHI_E_*); message: its text. */
  constructor(code?: number, message?: string);
  readonly code: number;
  readonly name: 'TsukihiError';
}

/** A WebAssembly linear memory, as far as this package reads it. */
export interface WasmMemory {
  readonly buffer: ArrayBuffer;
}

/** A compiled WebAssembly module (WebAssembly.Module), opaque here. */
export interface WasmModule {}

/** A URL object, as far as this package reads it (the URL class of Node and of browsers). */
export interface UrlLike {
  readonly href: string;
  readonly protocol: string;
}

/** The module's exports: the C functions under their C names, memory, malloc and free. */
export interface RawExports {
  readonly memory: WasmMemory;
  malloc(size: number): number;
  free(pointer: number): void;
  readonly [name: string]: unknown;
}

/** One body's place at an instant; angles in degrees. */
export interface BodyPosition {
  /** The centre's topocentric apparent altitude, with the standard refraction (Saemundsson, 1010 hPa, 10 C). */
  altitude: number;
  /** The same without refraction. */
  airlessAltitude: number;
  /** From north through east, [0, 360). */
  azimuth: number;
  /** Geocentric apparent, true equator and equinox of date, [0, 360). */
  rightAscension: number;
  declination: number;
  /** The same seen from the place. */
  topocentricRightAscension: number;
  topocentricDeclination: number;
  /** The local hour angle of the topocentric place, (-180, 180]. */
  hourAngle: number;
  /** At the body, from the north celestial pole to the zenith, positive west of the meridian. */
  parallacticAngle: number;
  /** From the Earth's centre: AU for the Sun, km for the Moon. */
  distance: number;
  /** From the place, in the same unit. */
  topocentricDistance: number;
  /** The apparent angular radius seen from the place. */
  semidiameter: number;
}

export interface Position {
  jdUt: number;
  /** TT - UT, seconds. */
  deltaT: number;
  /** The local apparent sidereal time, degrees. */
  siderealTime: number;
  /** Apparent less mean solar time, minutes. */
  equationOfTime: number;
  sun: BodyPosition;
  moon: BodyPosition;
  /** The Moon's apparent longitude less the Sun's, [0, 360): 0 new, 180 full. */
  moonElongation: number;
  /** At the Moon between the Sun and the place, [0, 180]. */
  moonPhaseAngle: number;
  /** The illuminated fraction of the disc seen from the place, 0 to 1. */
  moonIlluminated: number;
  /** Position angle of the lit limb's midpoint, from the north point of the disc through east. */
  moonBrightLimb: number;
}

/** A place and an instant: a Julian Day (UT), a Date, or an hour of a civil date at a UTC offset. */
export type PositionOptions = {
  latitude: number;
  longitude: number;
  /** Metres, -500 to 10000; default 0. */
  height?: number;
} & (
  | { jdUt: number }
  | { time: Date }
  | (DateInput & { hours?: number; utcOffset?: number })
);

/** The library, instantiated. */
export class Tsukihi {
  /** The WebAssembly module's exports: the C functions under their C names, memory, malloc, free. */
  readonly raw: RawExports;
  version(): string;
  errorText(code: number): string;
  computeDay(options: DayOptions): Day;
  /** Every date from `from` to `to`, both included; a RangeError when `to` is before `from`. */
  computeDays(options: DaysOptions): Day[];
  moonAge(options: DateInput & { utcOffset?: number; hours?: number }): number;
  termName(degree: number, lang?: 'ja' | 'en'): string | null;
  /** The romanised reading, modified Hepburn with macrons: "Risshun", "Shōkan", "Doyō". */
  termReading(degree: number): string | null;
  phaseName(phase: number, lang?: 'ja' | 'en'): string | null;
  /** On a clock: a UTC offset (default 9), or { utcOffset } or { timeZone } (each instant on the offset in force at it). */
  yearTerms(year: number, clock?: number | ClockOptions): Array<Omit<Term, 'hours' | 'time' | 'at'> & Instant>;
  yearPhases(year: number, clock?: number | ClockOptions): Array<Phase & Instant>;
  julianDay(options: DateInput & { utcOffset?: number; hours?: number }): number;
  civilTime(jdUt: number, utcOffset?: number): Instant;
  moonPhase(jdUt: number): { elongation: number; phaseAngle: number; illuminated: number };
  /** Where the Sun and the Moon stand at an instant for a place. */
  position(options: PositionOptions): Position;
  /** The solar and lunar eclipses whose greatest eclipse falls in the year on the clock, in order of time. */
  yearEclipses(year: number, options?: ClockOptions): Eclipse[];
  /** What a place sees of an eclipse, its instants on the clock. */
  localEclipse(options: LocalEclipseOptions): LocalEclipse;
  calendarDays(options: DateInput & { count?: number }): CalendarDay[];
  calendarYear(year: number): CalendarEntry[];
  calendarName(kind: CalendarNameKind, value: number, lang?: 'ja' | 'en'): string | null;
  /** A built-in place by its index, 0 to placeCount() - 1. */
  place(index: number): Place;
  placeCount(): number;
  /** The built-in place a spelling names (kouchi, 高知, tokyo-to, hakodate-shi), or null. */
  findPlace(spelling: string): Place | null;
}

export interface Place {
  index: number;
  name: string;
  nameJa: string;
  prefecture: string;
  prefectureJa: string;
  region: string;
  regionJa: string;
  /** Degrees north, WGS 84. */
  latitude: number;
  /** Degrees east, WGS 84. */
  longitude: number;
  /** Metres above sea level. */
  height: number;
  /** A prefectural capital, found by its prefecture's name too. */
  capital: boolean;
}

export interface LoadOptions {
  /** The module: its bytes, a compiled module, or where to read it (default: tsukihi.wasm beside tsukihi.js). */
  wasm?: ArrayBuffer | ArrayBufferView | WasmModule | UrlLike | string;
}

/** Instantiates the library; without options the module is read once and shared. */
export function load(options?: LoadOptions): Promise<Tsukihi>;

export const EVENTS: readonly EventName[];
export const TWILIGHTS: readonly TwilightName[];
export const STATUSES: readonly Status[];
export const PHASES: readonly PhaseKey[];
export const LUNAR_CONTACTS: readonly LunarContactName[];
/** By the library's contact index: null for the two slots a solar eclipse does not use. */
export const SOLAR_CONTACTS: readonly (SolarContactName | null)[];

/** Hours as "HH:MM", rounded to the nearest minute; null for a value that is not a finite number. */
export function formatTime(hours: number | null): string | null;
export function formatDate(date: CivilDate): string;
/** 'YYYY-MM-DD' (four, two and two digits) to { year, month, day }; null for any other text. Whether the date exists is not checked here (computeDay refuses one that does not). */
export function parseDate(text: string): CivilDate | null;
/** The UTC offset (hours) of an IANA time zone at local noon of a date, from the runtime's Intl data. */
export function utcOffsetOf(timeZone: string, year: number, month: number, day: number): number;
/** Today's civil date in an IANA time zone (default Asia/Tokyo). */
export function todayIn(timeZone?: string, now?: number): CivilDate;

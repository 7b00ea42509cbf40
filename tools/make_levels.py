#!/usr/bin/env python3
"""Writes assets/levels/level04.json .. level30.json from the route plan.

Levels 1 to 3 keep their hand-made files. Every other level takes its
route, stops and refuel points from assets/levels/route_plan.json and gets
its road events here, more of them the later the level:
  - a speed camera's stretch, signed with the 80 km/h the camera fines
    above (every level from 4),
  - the toll road's two plazas with their barriers, slowed to 20 km/h,
  - the river below the bridge and water beside the road at the mill pond,
  - "people1" crossings (someone waiting on the pavement of a zebra),
  - "people" volumes and "failedddd" roadworks beside the road,
hazards always beside or under the road, never in the bus's lane.
Run from the repository root: python3 tools/make_levels.py
"""
import json
import math

PLAN = json.load(open('assets/levels/route_plan.json'))
TOWN = json.load(open('assets/town/town.json'))
JUNCTIONS = [j['at'] for j in TOWN['junctions']]
CROSSINGS = [c['at'] for c in TOWN['pedestrians']['crossings']]
POND = next(b for b in TOWN['water']['bodies'] if b['name'] == 'MillPond')
RIVER = next(b for b in TOWN['water']['bodies'] if b['name'] == 'River')
TOLL = ([880, 0], [880, 240], [540, 240])  # H3, T1, N1
LANE = 2.5           # the route's offset right of the centre line the builder assumes
BESIDE = 16          # hazards: metres right (or left, negative) of the centre line
CLEAR_OF_JUNCTIONS = 30
CLEAR_OF_HALTS = 25
# A speed camera fines above 80 km/h: its stretch is signed with that.
CAMERA_KMH, TOLL_KMH, TOWN_KMH = 80, 20, 50


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


class Level:
    def __init__(self, plan):
        self.n = plan['level']
        self.route = [list(p) for p in plan['route']]
        self.stops = [self.route.index(list(s)) for s in plan['stops']]
        self.pumps = [self.route.index(list(p)) for p in plan['refuelPoints']]
        self.events = []   # (route point, entry)
        self.limits = []   # (route point, kmh)
        self.taken = []    # arc lengths in use
        self.stretches = 0

    def marks(self):
        m = [0.0]
        for a, b in zip(self.route, self.route[1:]):
            m.append(m[-1] + dist(a, b))
        return m

    def point_at(self, s):
        m = self.marks()
        for i in range(len(self.route) - 1):
            if m[i] <= s <= m[i + 1]:
                a, b = self.route[i], self.route[i + 1]
                t = (s - m[i]) / (m[i + 1] - m[i])
                return i, [round(a[0] + (b[0] - a[0]) * t, 2), round(a[1] + (b[1] - a[1]) * t, 2)]
        return None, None

    def free(self, s, need=CLEAR_OF_HALTS):
        m = self.marks()
        if s < 30 or s > m[-1] - 30:
            return False
        i, p = self.point_at(s)
        if i is None or m[i + 1] - m[i] < 30 or s - m[i] < 8 or m[i + 1] - s < 8:
            return False  # straights only
        if any(dist(p, j) < CLEAR_OF_JUNCTIONS for j in JUNCTIONS):
            return False
        halts = [m[k] for k in self.stops + self.pumps] + self.taken
        return all(abs(s - h) >= need for h in halts)

    def clear(self, s):
        """On the route and clear of stops and pumps, for the end of a zone."""
        m = self.marks()
        return 10 < s < m[-1] - 10 and all(abs(s - m[k]) >= 12 for k in self.stops + self.pumps)

    def insert(self, s):
        """A route point at arc length s; returns its index."""
        i, p = self.point_at(s)
        if p == self.route[i] or p == self.route[i + 1]:
            return self.route.index(p)
        self.route.insert(i + 1, p)
        shift = lambda k: k + 1 if k > i else k
        self.stops = [shift(k) for k in self.stops]
        self.pumps = [shift(k) for k in self.pumps]
        self.events = [(shift(k), e) for k, e in self.events]
        self.limits = [(shift(k), v) for k, v in self.limits]
        self.taken.append(s)
        return i + 1

    def right(self, k):
        a = self.route[max(k - 1, 0)]
        b = self.route[min(k + 1, len(self.route) - 1)]
        ax, az = b[0] - a[0], b[1] - a[1]
        l = math.hypot(ax, az)
        return az / l, -ax / l

    def event(self, s, name, tag, look, **extra):
        k = self.insert(s)
        e = {'name': name, 'tag': tag, 'at': k, 'look': look}  # 'at' is set again on writing
        e.update(extra)
        self.events.append((k, e))
        return k

    def find(self, start, step=10, test=None):
        m = self.marks()
        s = start
        while s < m[-1]:
            if self.free(s) and (test is None or test(s)):
                return s
            s += step
        return None

    # ---- the kinds of road event ----

    def camera_stretch(self, start):
        s = self.find(start, test=lambda s: self.free(s + 30) and self.clear(s + 55))
        if s is None:
            return None
        self.taken += [s, s + 30, s + 55]
        self.stretches += 1
        k = self.event(s, f'SpeedLimitSign{self.stretches}', 'speedLimit', 'sign')
        self.limits.append((k, CAMERA_KMH))
        self.event(s + 30, f'SpeedCamera{self.stretches}', 'speedcheck', 'camera')
        end = self.insert(s + 55)
        self.limits.append((end, TOWN_KMH))
        return s + 55

    def on_toll_straight(self, s, which):
        _, p = self.point_at(s)
        a, b = TOLL[which], TOLL[which + 1]
        ax, az = b[0] - a[0], b[1] - a[1]
        t = ((p[0] - a[0]) * ax + (p[1] - a[1]) * az) / (ax * ax + az * az)
        near = [a[0] + ax * t, a[1] + az * t]
        return 0.1 < t < 0.9 and dist(p, near) < 6

    def toll_plazas(self):
        for which, tag in ((0, 'tollplaza'), (1, 'tollplaza2')):
            s = self.find(0, 5, lambda s: self.on_toll_straight(s, which) and self.on_toll_straight(s + 25, which)
                          and self.clear(s + 25) and self.clear(s - 25))
            if s is None:
                continue
            self.taken += [s - 25, s, s + 25]
            slow = self.insert(s - 25)
            self.limits.append((slow, TOLL_KMH))
            self.event(s, 'TollPlaza' if which == 0 else 'TollPlaza2', tag, 'toll')
            end = self.insert(s + 25)
            self.limits.append((end, TOWN_KMH))

    def river(self, name):
        m = self.marks()
        for s in range(0, int(m[-1])):
            _, p = self.point_at(s)
            if p and abs(p[0] - RIVER['at'][0]) < 2 and abs(p[1]) < 10:
                # Down in the river beside the deck, where a bus over the
                # railing would land; its bed fails the level at once.
                self.event(s, name, 'water', 'water', across=BESIDE, height=RIVER['surface'], bed=True)
                self.taken.append(s)
                return True
        return False

    def pond(self, name):
        def beside(s):
            _, p = self.point_at(s)
            return abs(p[1] - (POND['at'][1] - POND['size'][1] / 2 - 12)) < 8 and abs(p[0] - POND['at'][0]) < 40
        s = self.find(0, 5, beside)
        if s is None:
            return False
        self.taken.append(s)
        k = self.insert(s)
        rx, rz = self.right(k)
        centre = [self.route[k][0] - rx * LANE, self.route[k][1] - rz * LANE]
        target = [self.route[k][0], POND['at'][1] - POND['size'][1] / 2 + 12]
        across = round((target[0] - centre[0]) * rx + (target[1] - centre[1]) * rz, 2)
        self.events.append((k, {'name': name, 'tag': 'water', 'at': k, 'look': 'water', 'across': across}))
        return True

    def crossings(self, name, limit):
        count = 0
        m = self.marks()
        for c in CROSSINGS:
            for s in range(30, int(m[-1]) - 30):
                _, p = self.point_at(s)
                if dist(p, c) < 3.5 and self.free(s, 15):
                    count += 1
                    self.taken.append(s)
                    self.event(s, f'{name}{count}' if count > 1 or name != 'Crossing' else name, 'people1', 'person',
                               across=BESIDE)
                    break
            if count >= limit:
                break
        return count

    def beside(self, start, name, tag, look, side):
        s = self.find(start)
        if s is None:
            return None
        self.taken.append(s)
        self.event(s, name, tag, look, across=side * BESIDE)
        return s

    def write(self, passengers):
        doc = {'route': self.route}
        limits = sorted([(0, TOWN_KMH)] + self.limits)
        doc['speedLimits'] = [{'from': k, 'kmh': v} for k, v in limits]
        stops = []
        for n, k in enumerate(self.stops[:-1]):
            stop = {'name': f'Stop{n + 1}', 'at': k, 'passengers': passengers[n % len(passengers)]}
            if self.n == 19 and n == 0:
                stop['tag'] = 'newtrigger'
            stops.append(stop)
        doc['stops'] = stops
        doc['finalStop'] = {'name': 'EndStand', 'at': self.stops[-1], 'passengers': sum(s['passengers'] for s in stops)}
        events = [(k, e) for k, e in self.events]
        for n, k in enumerate(self.pumps):
            events.append((k, {'name': f'RefuelPoint{n + 1}' if n else 'RefuelPoint', 'tag': 'refuelpoint', 'at': k,
                               'look': 'pump'}))
        events.sort(key=lambda x: x[0])
        for k, e in events:
            e['at'] = k
        doc['roadEvents'] = [e for _, e in events]
        with open(f'assets/levels/level{self.n:02d}.json', 'w') as f:
            f.write(dump(doc))


def dump(doc):
    lines = ['{']
    items = list(doc.items())
    for n, (key, value) in enumerate(items):
        comma = ',' if n + 1 < len(items) else ''
        if isinstance(value, list):
            lines.append(f' "{key}": [')
            for m, v in enumerate(value):
                lines.append('  ' + json.dumps(v) + (',' if m + 1 < len(value) else ''))
            lines.append(' ]' + comma)
        else:
            lines.append(f' "{key}": {json.dumps(value)}{comma}')
    lines.append('}')
    return '\n'.join(lines) + '\n'


def build(plan):
    lv = Level(plan)
    n = lv.n
    # In order of what needs its own place first.
    if n >= 19:
        lv.toll_plazas()
    if n >= 14 or n == 24:
        lv.river('River' if n == 24 else 'RiverBelowBridge')
    if n >= 15:
        lv.pond('Puddle' if n == 24 else 'PondBeside')
    crossings = 1 if n < 12 else 2 if n < 21 else 3
    found = lv.crossings('Crossing', crossings)
    stretches = 1 if n < 11 else 2 if n < 21 else 3
    start = 0
    for _ in range(stretches):
        start = lv.camera_stretch(start)
        if start is None:
            break
    if n >= 8:
        lv.beside(40, 'Roadworks' if n == 24 else 'Roadworks1', 'failedddd', 'roadworks', -1)
    if n >= 11:
        lv.beside(lv.marks()[-1] / 2, 'PersonBeside1', 'people', 'person', -1)
    if n >= 21:
        lv.beside(lv.marks()[-1] / 3, 'Roadworks2', 'failedddd', 'roadworks', 1)
        lv.beside(lv.marks()[-1] * 0.7, 'PersonBeside2', 'people', 'person', 1)
    if n == 24 and found == 0:
        raise SystemExit('level 24 keeps its crossing')
    lv.write([3, 2, 4, 1, 2] if n == 19 else [(n + k) % 4 + 1 for k in range(8)])


for plan in PLAN['levels']:
    if plan['level'] > 3:
        build(plan)

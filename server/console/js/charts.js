// Bar charts drawn as SVG: one bar a row (labels on the left, for names)
// and one column a label (for days and levels), each bar with its count.

import { clear } from './dom.js';
import { svg, canvas } from './svg.js';

const ROWS = { width: 560, row: 22, left: 200, right: 50, top: 6 };
const COLUMNS = { width: 560, height: 240, left: 40, bottom: 44, top: 18, right: 10 };
const MAX_COLUMN = 48;

// A round step for the axis of a column chart: 1, 2 or 5 times a power of ten.
function gridStep(top) {
  const rough = top / 4;
  const power = 10 ** Math.floor(Math.log10(Math.max(rough, 1)));
  return [1, 2, 5, 10].map((f) => f * power).find((s) => s >= rough) || power;
}

function empty(box, text) {
  const note = document.createElement('p');
  note.className = 'hint';
  note.textContent = text;
  box.append(note);
}

export function rowChart(box, rows, label) {
  clear(box);
  if (!rows.length) return empty(box, 'Nothing yet.');
  const most = Math.max(...rows.map((r) => r.count), 1);
  const height = ROWS.top * 2 + rows.length * ROWS.row;
  const chart = canvas(ROWS.width, height, label);
  const span = ROWS.width - ROWS.left - ROWS.right;
  rows.forEach((r, i) => {
    const y = ROWS.top + i * ROWS.row;
    const width = Math.max(1, (r.count / most) * span);
    const g = svg('g', { class: 'row', 'data-name': r.label, 'data-count': r.count });
    g.append(
      svg('text', { x: ROWS.left - 8, y: y + ROWS.row / 2 + 4, 'text-anchor': 'end', class: 'label' }, r.label),
      svg('rect', { x: ROWS.left, y: y + 3, width, height: ROWS.row - 6, rx: 3, class: 'bar' }),
      svg('text', { x: ROWS.left + width + 6, y: y + ROWS.row / 2 + 4, class: 'count' }, r.count));
    chart.append(g);
  });
  box.append(chart);
}

export function columnChart(box, columns, label, axisName = '') {
  clear(box);
  if (!columns.length) return empty(box, 'Nothing yet.');
  const most = Math.max(...columns.map((c) => c.count), 1);
  const step = gridStep(most);
  const top = Math.ceil(most / step) * step;
  const chart = canvas(COLUMNS.width, COLUMNS.height, label);
  const plotHeight = COLUMNS.height - COLUMNS.top - COLUMNS.bottom;
  const slot = (COLUMNS.width - COLUMNS.left - COLUMNS.right) / columns.length;
  const barWidth = Math.min(MAX_COLUMN, slot * 0.7);
  const y = (count) => COLUMNS.top + plotHeight - (count / top) * plotHeight;
  for (let v = 0; v <= top; v += step) {
    chart.append(svg('line', { x1: COLUMNS.left, x2: COLUMNS.width - COLUMNS.right, y1: y(v), y2: y(v), class: 'grid' }),
      svg('text', { x: COLUMNS.left - 6, y: y(v) + 4, 'text-anchor': 'end', class: 'axis' }, v));
  }
  // Labels thin out so that they never run into each other.
  const every = Math.max(1, Math.ceil(columns.length / Math.floor((COLUMNS.width - COLUMNS.left) / 70)));
  columns.forEach((c, i) => {
    const x = COLUMNS.left + i * slot + (slot - barWidth) / 2;
    const g = svg('g', { class: 'column', 'data-name': c.label, 'data-count': c.count });
    const bar = svg('rect', { x, y: y(c.count), width: barWidth, height: Math.max(0, y(0) - y(c.count)), rx: 2, class: 'bar' });
    bar.append(svg('title', {}, `${c.label}: ${c.count}`));
    g.append(bar);
    if (slot >= 24) g.append(svg('text', { x: x + barWidth / 2, y: y(c.count) - 4, 'text-anchor': 'middle', class: 'count' }, c.count));
    if (i % every === 0) g.append(svg('text', { x: x + barWidth / 2, y: COLUMNS.height - COLUMNS.bottom + 16, 'text-anchor': 'middle', class: 'axis' }, c.short || c.label));
    chart.append(g);
  });
  if (axisName) chart.append(svg('text', { x: COLUMNS.width - COLUMNS.right, y: COLUMNS.height - 6, 'text-anchor': 'end', class: 'axis' }, axisName));
  box.append(chart);
}

// The live-ops calendar: the events of the event list on a time line and in
// a table, past, running and planned as the game sees them, and the form
// that schedules a new one into the list.

import { admin, Refused } from './api.js';
import { el, clear, byId } from './dom.js';
import { svg, canvas } from './svg.js';
import * as checks from './checks.js';
import { context, loadAll, pictureAddress } from './state.js';
import { showProblems } from './problems.js';

const DAY_MS = 24 * 60 * 60 * 1000;
const LINE = { width: 1160, row: 26, top: 30, left: 160, right: 20 };
const OPEN_END_DAYS = 60;

function eventList() {
  try {
    const list = JSON.parse(context.values[checks.EVENT_INFO] || '')[checks.EVENT_LIST];
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}

function drawTimeline(events) {
  const box = clear(byId('calendar-timeline'));
  const dated = events.map((e) => ({ ...e, from: checks.readDate(e.start || ''), to: checks.readDate(e.end || '') }))
    .filter((e) => e.from !== null);
  if (dated.length === 0) {
    box.append(el('p', { class: 'hint', text: 'No event with a readable start date.' }));
    return;
  }
  const today = Date.now();
  const first = Math.min(today, ...dated.map((e) => e.from)) - 7 * DAY_MS;
  const last = Math.max(today, ...dated.map((e) => (e.to ?? e.from + OPEN_END_DAYS * DAY_MS))) + 7 * DAY_MS;
  const height = LINE.top + dated.length * LINE.row + 10;
  const chart = canvas(LINE.width, height, 'The live-ops events on a time line');
  const span = LINE.width - LINE.left - LINE.right;
  const x = (t) => LINE.left + ((t - first) / (last - first)) * span;

  // A tick on the first of every month, labelled when there is room.
  const month = new Date(first);
  month.setUTCDate(1);
  let lastLabel = -Infinity;
  for (let t = Date.UTC(month.getUTCFullYear(), month.getUTCMonth() + 1, 1); t < last;
       t = Date.UTC(new Date(t).getUTCFullYear(), new Date(t).getUTCMonth() + 1, 1)) {
    chart.append(svg('line', { x1: x(t), x2: x(t), y1: LINE.top - 6, y2: height - 6, class: 'tick' }));
    if (x(t) - lastLabel > 60 && x(t) < LINE.width - 70) {
      const d = new Date(t);
      chart.append(svg('text', { x: x(t) + 3, y: LINE.top - 12, class: 'axis' }, d.toLocaleString('en', { month: 'short', timeZone: 'UTC' }) + ' ' + d.getUTCFullYear()));
      lastLabel = x(t);
    }
  }
  dated.forEach((e, i) => {
    const y = LINE.top + i * LINE.row;
    const end = e.to ?? last;
    const bar = svg('rect', { x: x(e.from), y: y + 4, width: Math.max(3, x(end) - x(e.from)), height: LINE.row - 8, rx: 4, class: 'bar ' + e.state });
    bar.append(svg('title', {}, `${e.name}: ${e.start} to ${e.end || 'no end'} (${e.state})`));
    chart.append(svg('text', { x: LINE.left - 8, y: y + LINE.row / 2 + 4, class: 'label' + (e.current ? ' current' : ''), 'text-anchor': 'end' }, e.name), bar);
  });
  chart.append(svg('line', { x1: x(today), x2: x(today), y1: LINE.top - 6, y2: height - 6, class: 'today' }));
  box.append(chart, el('p', { class: 'legend' },
    el('span', { class: 'swatch past' }), 'past ', el('span', { class: 'swatch running' }), 'running ',
    el('span', { class: 'swatch planned' }), 'planned ', el('span', { class: 'swatch today' }), 'today'));
}

function fillTable(events) {
  const body = clear(byId('calendar-table').tBodies[0]);
  for (const e of events) {
    const name = el('td', { text: e.name });
    if (e.current) name.append(' ', el('span', { class: 'badge', text: 'current' }));
    body.append(el('tr', { 'data-event': e.name, class: e.state },
      name, el('td', { text: e.title }), el('td', { text: e.start }), el('td', { text: e.end || '(never ends)' }),
      el('td', {}, el('span', { class: 'state ' + e.state, text: e.state }))));
  }
}

function fillChoices(form) {
  const skin = clear(form.elements.Event_step3_skin_reward);
  const buses = context.buses || [...new Set(eventList().map((e) => e.Event_step3_skin_reward).filter(Boolean))];
  for (const bus of buses) skin.append(el('option', { value: bus, text: bus }));
  // The prize of the latest event is the likeliest prize of the next one.
  const latest = eventList().at(-1);
  if (latest && buses.includes(latest.Event_step3_skin_reward)) skin.value = latest.Event_step3_skin_reward;
  const picture = clear(form.elements.Event_skin_img);
  for (const name of context.pictures || []) picture.append(el('option', { value: pictureAddress(name), text: name }));
  if (!picture.options.length) picture.append(el('option', { value: '', text: '(no picture yet: upload one under Campaigns)' }));
}

async function schedule(form) {
  const problems = byId('schedule-errors');
  const status = byId('schedule-status');
  status.textContent = '';
  const record = {};
  for (const member of checks.EVENT_MEMBERS) record[member] = String(form.elements[member].value).trim();
  const list = [...eventList(), record];
  const text = JSON.stringify({ [checks.EVENT_LIST]: list });
  const found = checks.checkEventDocument(text, context);
  showProblems(problems, found);
  if (checks.blocking(found)) return;
  try {
    await admin('PUT', `/admin/values/${checks.EVENT_INFO}`, { value: text });
    if (form.elements.make_current.checked) await admin('PUT', `/admin/values/${checks.EVENT_NAME}`, { value: record.Actual_event });
  } catch (e) {
    if (!(e instanceof Refused)) throw e;
    showProblems(problems, [{ field: e.field, message: e.message }]);
    return;
  }
  status.textContent = `"${record.Actual_event}" is scheduled and saved.`;
  await showCalendar();
}

export function setUpCalendar() {
  const form = byId('schedule-form');
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    schedule(form).catch((e) => { byId('schedule-status').textContent = e.message; });
  });
}

export async function showCalendar() {
  await loadAll();
  const answer = await admin('GET', '/admin/calendar');
  const events = (answer && Array.isArray(answer.events) ? answer.events : []).map((e) => ({
    name: String(e.name ?? ''), title: String(e.title ?? ''), start: String(e.start ?? ''), end: String(e.end ?? ''),
    state: ['past', 'running', 'planned'].includes(e.state) ? e.state : 'planned', current: e.current === true,
  }));
  drawTimeline(events);
  fillTable(events);
  fillChoices(byId('schedule-form'));
}

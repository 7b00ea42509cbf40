// The push composer: a message to the games that subscribed to a topic,
// with its title, body, link and data pairs, and how many it reached.

import { admin, Refused } from './api.js';
import { el, byId } from './dom.js';

function addPair(key = '', value = '') {
  const row = el('div', { class: 'pair' },
    el('input', { class: 'pair-key', placeholder: 'key', value: key, 'aria-label': 'data key' }),
    el('input', { class: 'pair-value', placeholder: 'value', value: value, 'aria-label': 'data value' }));
  row.append(el('button', { type: 'button', class: 'quiet', text: 'Remove', onclick: () => row.remove() }));
  byId('push-data').append(row);
}

function message(form) {
  const data = {};
  for (const row of byId('push-data').querySelectorAll('.pair')) {
    const key = row.querySelector('.pair-key').value.trim();
    if (key) data[key] = row.querySelector('.pair-value').value;
  }
  const field = (name) => form.elements[name].value;
  return { topic: field('topic').trim(), title: field('title'), body: field('body'), link: field('link').trim(), data };
}

function check(m) {
  if (!m.topic) return 'A topic is needed.';
  if (m.link && !/^https?:\/\/\S+$/.test(m.link)) return 'The link must be an http or https address.';
  return '';
}

async function send(form) {
  const error = byId('push-error');
  const result = byId('push-result');
  error.textContent = '';
  result.textContent = '';
  const m = message(form);
  const why = check(m);
  if (why) {
    error.textContent = why;
    return;
  }
  try {
    const answer = await admin('POST', '/admin/push', m);
    const reached = Number(answer && answer.reached) || 0;
    result.textContent = `Sent to "${m.topic}": reached ${reached} ${reached === 1 ? 'game' : 'games'}.`;
    result.dataset.reached = String(reached);
  } catch (e) {
    if (!(e instanceof Refused)) throw e;
    error.textContent = (e.field ? e.field + ': ' : '') + e.message;
  }
}

export function setUpPush() {
  const form = byId('push-form');
  byId('push-add-pair').addEventListener('click', () => addPair());
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    send(form).catch((e) => { byId('push-error').textContent = e.message; });
  });
}

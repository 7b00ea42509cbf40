// The checks a remote value passes before the console saves it, the same
// the server makes. Each check takes the value's text and what it depends
// on (the store's buses, the server's pictures, the other values) and gives
// a list of problems, each with the member or path it is about.

export const DRIVE_SWITCH = 'QXR417_insterstitial_drive';
export const CURRENT_POPUP = 'QXR417_current_campaign';
export const POPUP_CAMPAIGNS = 'QXR417_xpromo_campaigns';
export const CURRENT_ICON = 'QXR417_current_campaign_icon';
export const ICON_CAMPAIGNS = 'QXR417_xpromo_campaigns_icon';
export const EVENT_INFO = 'QXR417_Live_Ops_Event_Info';
export const EVENT_NAME = 'QXR417_Live_Ops_Event_Name';
export const NO_CAMPAIGN = 'QXRXXX';

export const EVENT_LIST = 'Live_Ops_Event_Info';
export const POPUP_LIST = 'xpromo_campaigns';
export const ICON_LIST = 'xpromo_campaigns_icon';

export const EVENT_MEMBERS = [
  'Actual_event', 'Event_start_date', 'Event_end_date',
  'Event_step1_gold_reward', 'Event_step2_gold_reward', 'Event_step3_skin_reward',
  'Step_1_needed_currency_event', 'Step_2_needed_currency_event', 'Step_3_needed_currency_event',
  'Event_title', 'Event_currency_reward_value1', 'Event_currency_reward_value2', 'Event_skin_img',
];
const CAMPAIGN_MEMBERS = ['campaign_name', 'store_url', 'promoImage_url', 'buttonText'];
const THRESHOLDS = ['Step_1_needed_currency_event', 'Step_2_needed_currency_event', 'Step_3_needed_currency_event'];
const COIN_PRIZES = ['Event_step1_gold_reward', 'Event_step2_gold_reward'];
const PICTURE_PATH = '/pictures/';

// dd/MM/yyyy (or dd-MM-yyyy, which the game reads the same), a real day of
// the calendar; the day as a UTC time, or null.
export function readDate(text) {
  const m = /^(\d{2})[/-](\d{2})[/-](\d{4})$/.exec(text);
  if (!m) return null;
  const [day, month, year] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const time = Date.UTC(year, month - 1, day);
  const back = new Date(time);
  if (back.getUTCFullYear() !== year || back.getUTCMonth() !== month - 1 || back.getUTCDate() !== day) return null;
  return time;
}

export function dateText(time) {
  const d = new Date(time);
  const two = (n) => String(n).padStart(2, '0');
  return `${two(d.getUTCDate())}/${two(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

function whole(text) {
  return /^[0-9]+$/.test(text) && Number.isSafeInteger(Number(text));
}

function positiveWhole(text) {
  return whole(text) && Number(text) > 0;
}

// The points a level gives are counted in 32 bits by the game.
const MOST_POINTS = 2147483647;

function points(text) {
  return positiveWhole(text) && Number(text) <= MOST_POINTS;
}

// The picture name an address stands for when the server serves it: a bare
// name, /pictures/NAME, or an http(s) address ending in /pictures/NAME.
export function servedPicture(address, pictures) {
  if (typeof address !== 'string' || address === '') return null;
  let name = address;
  if (address.includes('/')) {
    let path;
    try {
      const url = new URL(address, 'http://server.invalid');
      if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
      path = decodeURIComponent(url.pathname);
    } catch {
      return null;
    }
    if (!path.startsWith(PICTURE_PATH)) return null;
    name = path.slice(PICTURE_PATH.length);
  }
  return pictures.includes(name) ? name : null;
}

function readDocument(text, listName, problems) {
  let root;
  try {
    root = JSON.parse(text);
  } catch (e) {
    problems.push({ field: '', message: 'not JSON: ' + e.message });
    return null;
  }
  if (root === null || typeof root !== 'object' || Array.isArray(root)) {
    problems.push({ field: '', message: 'the document must be a JSON object' });
    return null;
  }
  if (!Array.isArray(root[listName])) {
    problems.push({ field: listName, message: `the document needs a "${listName}" list` });
    return null;
  }
  return root[listName];
}

// The members the game reads of a record are text; one it leaves out reads
// as empty text.
function texts(record, members, at, problems) {
  if (record === null || typeof record !== 'object' || Array.isArray(record)) {
    problems.push({ field: at, message: 'each entry must be an object' });
    return false;
  }
  for (const member of members) {
    if (member in record && typeof record[member] !== 'string') problems.push({ field: `${at}.${member}`, message: 'must be text' });
  }
  return true;
}

function uniqueNames(list, member, at, problems) {
  const seen = new Set();
  list.forEach((record, i) => {
    const name = record && record[member];
    if (typeof name !== 'string') return;
    if (name.trim() === '') problems.push({ field: `${at}[${i}].${member}`, message: 'must not be empty' });
    else if (seen.has(name)) problems.push({ field: `${at}[${i}].${member}`, message: `"${name}" is used twice` });
    seen.add(name);
  });
}

function checkEvent(event, at, context, problems) {
  const text = (member) => (typeof event[member] === 'string' ? event[member] : '');
  const start = readDate(text('Event_start_date'));
  if (start === null) problems.push({ field: `${at}.Event_start_date`, message: 'must be a date as dd/MM/yyyy' });
  const end = readDate(text('Event_end_date'));
  if (end === null) problems.push({ field: `${at}.Event_end_date`, message: 'must be a date as dd/MM/yyyy' });
  else if (start !== null && end <= start) problems.push({ field: `${at}.Event_end_date`, message: 'must come after the start date' });
  let before = 0;
  for (const member of THRESHOLDS) {
    const value = text(member);
    if (!positiveWhole(value)) {
      problems.push({ field: `${at}.${member}`, message: 'must be a whole number above 0' });
      before = Infinity;
      continue;
    }
    if (Number(value) <= before) problems.push({ field: `${at}.${member}`, message: 'must be more than the step before' });
    before = Number(value);
  }
  for (const member of COIN_PRIZES) {
    if (!whole(text(member))) problems.push({ field: `${at}.${member}`, message: 'must be a whole number of coins, 0 or more' });
  }
  const low = text('Event_currency_reward_value1');
  const high = text('Event_currency_reward_value2');
  if (!points(low)) problems.push({ field: `${at}.Event_currency_reward_value1`, message: `must be a whole number from 1 to ${MOST_POINTS}` });
  if (!points(high)) problems.push({ field: `${at}.Event_currency_reward_value2`, message: `must be a whole number from 1 to ${MOST_POINTS}` });
  else if (points(low) && Number(high) < Number(low))
    problems.push({ field: `${at}.Event_currency_reward_value2`, message: 'must not be below the lower end of the points range' });
  if (context.buses && !context.buses.includes(text('Event_step3_skin_reward')))
    problems.push({ field: `${at}.Event_step3_skin_reward`, message: 'must name a bus of the store' });
  if (context.pictures && servedPicture(text('Event_skin_img'), context.pictures) === null)
    problems.push({ field: `${at}.Event_skin_img`, message: 'must be a picture the server serves (/pictures/NAME)' });
}

export function checkEventDocument(text, context) {
  const problems = [];
  const list = readDocument(text, EVENT_LIST, problems);
  if (!list) return problems;
  list.forEach((event, i) => {
    const at = `${EVENT_LIST}[${i}]`;
    if (texts(event, EVENT_MEMBERS, at, problems)) checkEvent(event, at, context, problems);
  });
  uniqueNames(list, 'Actual_event', EVENT_LIST, problems);
  return problems;
}

export function blocking(problems) {
  return problems.some((p) => !p.warning);
}

function checkCampaignDocument(text, listName, withButton, context) {
  const problems = [];
  const list = readDocument(text, listName, problems);
  if (!list) return problems;
  list.forEach((campaign, i) => {
    const at = `${listName}[${i}]`;
    if (!texts(campaign, CAMPAIGN_MEMBERS, at, problems)) return;
    if (!/^https?:\/\//.test(campaign.store_url || ''))
      problems.push({ field: `${at}.store_url`, message: 'must be an http or https address' });
    if (context.pictures && servedPicture(campaign.promoImage_url, context.pictures) === null)
      problems.push({ field: `${at}.promoImage_url`, message: 'must be a picture the server serves (/pictures/NAME)' });
    if (typeof campaign.campaign_name !== 'string' || campaign.campaign_name.trim() === '')
      problems.push({ field: `${at}.campaign_name`, message: 'must not be empty' });
    if (withButton && (typeof campaign.buttonText !== 'string' || campaign.buttonText === ''))
      problems.push({ field: `${at}.buttonText`, message: 'the popup needs a button text' });
  });
  return problems;
}

// The names of the entries of a document held in another value, or null
// when that document cannot be read.
function namesIn(text, listName, member) {
  try {
    const list = JSON.parse(text)[listName];
    return Array.isArray(list) ? list.map((r) => r && r[member]).filter((n) => typeof n === 'string') : null;
  } catch {
    return null;
  }
}

// A name that should stand for an entry of another document. The server
// takes any text here, so a miss is a warning that does not stop the save.
function checkNamed(text, names, what, allowed) {
  if (allowed.includes(text) || !names || names.includes(text)) return [];
  return [{ field: '', message: `"${text}" is not ${what}: the games will find nothing under it`, warning: true }];
}

// The problems of a value; it may be saved when none is more than a warning.
export function checkValue(key, text, context) {
  const other = (k) => (context.values && typeof context.values[k] === 'string' ? context.values[k] : '');
  switch (key) {
    case DRIVE_SWITCH:
      return /^(true|false)$/i.test(text) ? [] : [{ field: '', message: 'must be true or false' }];
    case EVENT_INFO:
      return checkEventDocument(text, context);
    case POPUP_CAMPAIGNS:
      return checkCampaignDocument(text, POPUP_LIST, true, context);
    case ICON_CAMPAIGNS:
      return checkCampaignDocument(text, ICON_LIST, false, context);
    case CURRENT_POPUP:
      return checkNamed(text, namesIn(other(POPUP_CAMPAIGNS), POPUP_LIST, 'campaign_name'), 'a popup campaign', [NO_CAMPAIGN]);
    case CURRENT_ICON:
      return checkNamed(text, namesIn(other(ICON_CAMPAIGNS), ICON_LIST, 'campaign_name'), 'an icon campaign', [NO_CAMPAIGN]);
    case EVENT_NAME:
      return checkNamed(text, namesIn(other(EVENT_INFO), EVENT_LIST, 'Actual_event'), 'an event of the event list', ['']);
    default:
      return [];
  }
}

// Whether a value holds a JSON document, shown in a wide editor.
export function isDocument(key) {
  return key === EVENT_INFO || key === POPUP_CAMPAIGNS || key === ICON_CAMPAIGNS;
}
